// A mapper and a supplier of physical channels, as a driver would provide them.
#include <qzorvex/iParentPhysicalChannelMapper.h>
#include <qzorvex/iPhysicalChannelSupplier.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/ksvEZPtr.h>

#include <string_view>

namespace nQZTEST100 {
namespace {

using nQZORVEX100::_tComponentInfo;
using nQZORVEX100::tPhysicalChannelInfo;
using nQZORVEX100::tTrelConfiguration;
using nQZWELM100::tStatus2;

constexpr nQZPlatform::tTextAttribute kDisplayName{0xB8C0000B};
constexpr std::u16string_view kMappedPrefix = u"mapped/";
// The device that the supplier's second channel names as its own.
constexpr _GUID kOtherDevice = nQZPlatform::guid("0000C4A7-0000-0000-0000-0000000000DD");

// Stands a name "mapped/X" for the channel X of the same device, and leaves other names as they are.
class tChannelMapper final : public nQZORVEX100::iParentPhysicalChannelMapper {
 public:
  void mapComponent(tTrelConfiguration&, const _tComponentInfo& component, std::vector<_tComponentInfo>& list,
                    tStatus2&) override {
    _tComponentInfo mapped{component.device, {}, {}};
    for (const std::u16string& name : component.channelNames) {
      mapped.channelNames.push_back(name.starts_with(kMappedPrefix) ? name.substr(kMappedPrefix.size()) : name);
    }
    list.push_back(std::move(mapped));
  }

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tChannelMapper, iParentPhysicalChannelMapper>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
};

// Supplies "s0", which it leaves to the asked device, and "s1" of another device. A device whose display name is
// "fail" gets "s0" and kErrorUnsupported, as a supplier that cannot reach its hardware might answer.
class tChannelSupplier final : public nQZORVEX100::iPhysicalChannelSupplier {
 public:
  void supplyPhysicalChannels(const _GUID& device, std::vector<tPhysicalChannelInfo>& channels,
                              tTrelConfiguration& session, tStatus2& status) override {
    const IksvStorageEZPtr storage(session.getStorage(status));
    const std::u16string name = storage.open(device, status).get(kDisplayName, status);
    if (!status.ok()) return;
    channels.push_back(channel(u"s0", nQZPlatform::kNullGUID));
    if (name == u"fail") return status.setCode(kErrorUnsupported);
    channels.push_back(channel(u"s1", kOtherDevice));
  }

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tChannelSupplier, iPhysicalChannelSupplier>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }

 private:
  static tPhysicalChannelInfo channel(const std::u16string& name, const _GUID& device) {
    tPhysicalChannelInfo info;
    info.setName(name);
    info.setDevice(device);
    info.setUsageTypes({10});
    return info;
  }
};

const nQZQOB100::tClass kMapperClass("nQZTEST100::tChannelMapper", nQZQOB100::createObjectInstance<tChannelMapper>,
                                     nQZQOB100::deleteObjectInstance);
const nQZQOB100::tClass kSupplierClass("nQZTEST100::tChannelSupplier",
                                       nQZQOB100::createObjectInstance<tChannelSupplier>,
                                       nQZQOB100::deleteObjectInstance);

const nQZQOB100::tClass& tChannelMapper::staticGetClass() { return kMapperClass; }
const nQZQOB100::tClass& tChannelSupplier::staticGetClass() { return kSupplierClass; }

}  // namespace
}  // namespace nQZTEST100
