// Building the configuration of a chassis from what detection finds.
#include <array>

#include "veld/veldAttributes.h"
#include "veld/veldDetection.h"

namespace nQZORVEX100 {

using namespace nVELD;

namespace {

constexpr u32 kAddresses = 32;
constexpr u32 kProbedSlots = 12;
// Auto-created chassis talk to their communicator in this mode.
constexpr i32 kAutoCommMode = 2;

using tSlotIDs = std::array<u32, kProbedSlots>;

// Which model a chassis is, from the slots where the device sees its own ID and the IDs of the others. An empty name
// for a pattern that no model has. A 4-slot chassis is reported twice over, its slots 0 to 3 again as 8 to 11.
std::u16string modelOf(const std::vector<u32>& ownSlots, const tSlotIDs& modules) {
  if (ownSlots.size() == 1) return u"VELD-C5B";
  if (ownSlots.size() == 2) return ownSlots[1] - ownSlots[0] == 8 ? u"VELD-C5A" : u"";
  if (ownSlots.size() > 2) return u"";
  for (u32 slot = 4; slot < 8; ++slot) {
    if (modules[slot] != 0) return u"VELD-C5B";
  }
  for (u32 slot = 0; slot < 4; ++slot) {
    if (modules[slot] != modules[slot + 8]) return u"VELD-C5B";
  }
  return u"VELD-C5A";
}

}  // namespace

void tVELDConfiguration::autoCreateVELDChassis(const _GUID& device, _GUID& configuration, tStatus2& status) {
  guarded(status, [&] {
    configuration = kNullGUID;
    const IksvObjectEZPtr object = openObject(*_session, device, status);
    if (isDigitizerInsideChassis(device, status) == 0 || !status.ok()) return;
    u32 phantom = 0;
    _session->devices.getPhantomDeviceState(device, phantom, status);
    if (phantom != 0 || !status.ok()) return;
    std::vector<_GUID> saved;
    getSavedVELDChassis(saved, status);
    for (const _GUID& chassis : saved) {
      u32 address = 0;
      tName id;
      _GUID communicator = kNullGUID;
      getChassisParameters(chassis, address, id, communicator, status);
      if (!status.ok() || communicator == device) return;
    }
    const u32 ownID = object.get(kModuleIDAttribute, status);
    if (!status.ok()) return;

    const std::string deviceText = nQZPlatform::toString(device);
    tSlotIDs modules{};
    tSlotIDs terminalBlocks{};
    std::vector<u32> ownSlots;
    u32 address = 0;
    bool occupied = false;
    for (; address < kAddresses && !occupied; ++address) {
      i32 code = status.code();
      detectChassis(_session->hostname(), deviceText, kAutoCommMode, address, kProbedSlots, modules.data(),
                    terminalBlocks.data(), code);
      if (code != status.code()) status.setCode(code);
      if (!status.ok()) return;
      ownSlots.clear();
      for (u32 slot = 0; slot < kProbedSlots; ++slot) {
        occupied = occupied || modules[slot] != 0;
        if (modules[slot] != 0 && modules[slot] == ownID) ownSlots.push_back(slot);
      }
    }
    if (!occupied) return;
    --address;
    const std::u16string model = modelOf(ownSlots, modules);
    if (model.empty()) return;

    _GUID chassisClass = kNullGUID;
    getVELDChassisCLSID(tName(model), chassisClass, status);
    tName chassisID;
    createChassisImpl(chassisClass, 0, configuration, chassisID, status);
    setChassisParameters(configuration, address, chassisID, device, status);
    setVELDCommMode(configuration, kAutoCommMode, status);
    const u32 count = getNumSlots(configuration, status);
    for (u32 slot = 0; slot < count && slot < kProbedSlots && status.ok(); ++slot) {
      if (modules[slot] == 0) continue;
      if (modules[slot] == ownID) {
        insertModuleIntoChassis(configuration, slot, device, status);
        continue;
      }
      // A module or terminal block that the catalogue does not know stays out, and the rest is made.
      tStatus2 lookup;
      _GUID moduleClass = kNullGUID;
      getModuleCLSIDFromModuleID(modules[slot], moduleClass, lookup);
      if (!lookup.ok()) continue;
      _GUID module = kNullGUID;
      addModule(configuration, slot, moduleClass, module, status);
      setModuleDigitizer(configuration, slot, device, status);
      setModuleDigitizationMode(configuration, slot, 0, status);
      if (terminalBlocks[slot] == 0) continue;
      tStatus2 blockLookup;
      _GUID blockClass = kNullGUID;
      getTerminalBlockCLSIDFromTerminalBlockID(terminalBlocks[slot], blockClass, blockLookup);
      if (!blockLookup.ok()) continue;
      _GUID accessory = kNullGUID;
      _GUID link = kNullGUID;
      _session->devices.connectAccessoryToDevice(module, blockClass, accessory, link, status);
    }
  });
}

}  // namespace nQZORVEX100
