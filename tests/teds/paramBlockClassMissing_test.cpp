// A parameter block whose class the object library does not find, and for which it gives no reason. The platform's
// own object library always gives one, so this program puts a lookup in front of it that finds no parameter-block
// class and says nothing; every other class is looked up as usual.
#include <dlfcn.h>

#include <qzorvex/iPLOVParamBlock.h>
#include <qzplatform/objects.h>

#include "teds/tedsFixture.h"

const nQZQOB100::tClass* nQZQOB100::tClass::forName(std::string_view name, i32& status) noexcept {
  using tForName = const tClass* (*)(std::string_view, i32&);
  static const auto platformForName = reinterpret_cast<tForName>(
      dlsym(RTLD_NEXT, "_ZN9nQZQOB1006tClass7forNameESt17basic_string_viewIcSt11char_traitsIcEERi"));
  if (name == nQZORVEX100::kPLOVParamBlockClassName) return nullptr;
  return platformForName != nullptr ? platformForName(name, status) : nullptr;
}

namespace nQZTest {
namespace {

TEST_F(TedsTest, CarrierNodesThatCannotBePostedForTheLoaderAreAFailure) {
  i32 code = 0;
  ASSERT_EQ(nQZQOB100::tClass::forName(nQZORVEX100::kPLOVParamBlockClassName, code), nullptr);
  ASSERT_EQ(code, 0) << "the lookup in front finds nothing and says nothing";
  ASSERT_NE(nQZQOB100::tClass::forName("nQZORVEX100::iPLOVParamBlock", code), nullptr) << code;

  const _GUID carrier = makeCarrier();
  tStatus2 status;
  teds().createTEDSCarrierBexObjects(carrier, 0, status);
  EXPECT_EQ(status.code(), kErrorWrongInterface) << "a block that was never posted is not done";
}

}  // namespace
}  // namespace nQZTest
