#include <qzorvex/iKSVResourceName.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/module.h>
#include <qzplatform/objects.h>

#include <string>
#include <string_view>

#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::iKSVResourceName;
using nQZPlatform::guid;
using nQZQOB100::tClass;
using nQZQOB100::tObject;

constexpr _GUID kTN3 = guid("029EBC81-EBAA-5A84-98E0-2CB3886EA8D8");
constexpr _GUID kRQ6 = guid("3995C365-3D61-508B-A460-9EAAD9156608");
constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");

struct tDriver {
  std::string_view className;
  std::string_view locator;
  _GUID product;
  nQZPlatform::tTextAttribute attribute;
};

const tDriver kDrivers[] = {
    {nQZORVEX100::kTunerDriverClassName, nQZORVEX100::kTunerDriverLocator, kTN3,
     nQZPlatform::tTextAttribute{0xB8C00400}},
    {nQZORVEX100::kRADIQDriverClassName, nQZORVEX100::kRADIQDriverLocator, kRQ6,
     nQZPlatform::tTextAttribute{0xB8C00401}},
};

// An object of the driver's class, made by name, and deleted through its class at the end.
class tDriverObject {
 public:
  explicit tDriverObject(std::string_view className) {
    i32 code = 0;
    _class = tClass::forName(className, code);
    _object = _class != nullptr ? _class->newInstance(code) : nullptr;
    EXPECT_EQ(code, 0) << className;
  }
  tDriverObject(const tDriverObject&) = delete;
  tDriverObject& operator=(const tDriverObject&) = delete;
  ~tDriverObject() {
    i32 code = 0;
    if (_class != nullptr) _class->deleteInstance(_object, code);
    EXPECT_EQ(code, 0);
  }
  iKSVResourceName* operator->() const { return nQZQOB100::cast<iKSVResourceName>(_object); }
  explicit operator bool() const { return nQZQOB100::cast<iKSVResourceName>(_object) != nullptr; }

 private:
  const tClass* _class = nullptr;
  tObject* _object = nullptr;
};

// Nothing has loaded the drivers: the registry names them for their classes.
TEST(ResourceNameDrivers, AnObjectMadeByClassNameKeepsTheNameOnItsDevicesStoreObject) {
  const tSession session = openLocal();
  tStatus2 status;
  const IksvStorageEZPtr storage(session->getStorage(status));
  for (const tDriver& driver : kDrivers) {
    const tDriverObject named(driver.className);
    ASSERT_TRUE(named) << driver.className;
    const IksvObjectEZPtr device = storage.open(createIn(storage.raw(), driver.product), status);
    named->attach(device, status);
    named->setResourceName(u"Slot 3", status);
    std::u16string name;
    named->getResourceName(name, status);
    EXPECT_EQ(name, u"Slot 3");
    EXPECT_EQ(device.get(driver.attribute, status), u"Slot 3");
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
}

TEST(ResourceNameDrivers, ADeviceOfAnotherProductIsRefusedAndKeepsNoName) {
  const tSession session = openLocal();
  tStatus2 status;
  const IksvStorageEZPtr storage(session->getStorage(status));
  for (const tDriver& driver : kDrivers) {
    for (const _GUID& product : {kKetra16, kTN3, kRQ6}) {
      if (product == driver.product) continue;
      const IksvObjectEZPtr device = storage.open(createIn(storage.raw(), product), status);
      const tDriverObject named(driver.className);
      tStatus2 refused;
      named->attach(device, refused);
      EXPECT_EQ(refused.code(), kErrorWrongKind) << driver.className;
      tStatus2 unattached;
      named->setResourceName(u"Slot 3", unattached);
      EXPECT_EQ(unattached.code(), kErrorWrongState) << "an object that is not attached keeps nothing";
      EXPECT_EQ(device.get(driver.attribute, status), u"");
    }
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// A device's class names its driver, and that name makes one; the driver also loads by its locator.
TEST(ResourceNameDrivers, TheProductNamesItsDriverWhichLoadsByClassNameAndByLocator) {
  const tSession session = openLocal();
  tStatus2 status;
  for (const tDriver& driver : kDrivers) {
    const _GUID device = createIn(session->getStorage(status), driver.product);
    std::string className;
    EXPECT_EQ(session->getDeviceConfiguration().getDeviceDriverClassName(device, className, status), 1U);
    EXPECT_EQ(className, driver.className);

    nQZPlatform::tModule module = nQZPlatform::libLoad(driver.locator);
    ASSERT_TRUE(module) << driver.locator;
    EXPECT_TRUE(tDriverObject(className));
    EXPECT_TRUE(module.unload());
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
