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

// Whether the device digitizes inside a chassis, is present, and is the communicator of no saved chassis yet.
bool wantsAChassis(tVELDConfiguration& veld, tTrelConfigurationImpl& session, const _GUID& device, tStatus2& status) {
  if (veld.isDigitizerInsideChassis(device, status) == 0 || !status.ok()) return false;
  u32 phantom = 0;
  session.devices.getPhantomDeviceState(device, phantom, status);
  if (phantom != 0 || !status.ok()) return false;
  std::vector<_GUID> saved;
  veld.getSavedVELDChassis(saved, status);
  for (const _GUID& chassis : saved) {
    u32 address = 0;
    tName id;
    _GUID communicator = kNullGUID;
    veld.getChassisParameters(chassis, address, id, communicator, status);
    if (!status.ok() || communicator == device) return false;
  }
  return status.ok();
}

// What detection finds at the first address whose chassis holds any module: the IDs of the modules and terminal
// blocks in the probed slots, and the slots where the device sees its own ID.
struct tProbe {
  bool occupied = false;
  u32 address = 0;
  tSlotIDs modules{};
  tSlotIDs terminalBlocks{};
  std::vector<u32> ownSlots;
};

tProbe probeAddresses(const tTrelConfigurationImpl& session, const _GUID& device, u32 ownID, tStatus2& status) {
  tProbe probe;
  const std::string deviceText = nQZPlatform::toString(device);
  u32 address = 0;
  for (; address < kAddresses && !probe.occupied; ++address) {
    i32 code = status.code();
    detectChassis(session.hostname(), deviceText, kAutoCommMode, address, kProbedSlots, probe.modules.data(),
                  probe.terminalBlocks.data(), code);
    if (code != status.code()) status.setCode(code);
    if (!status.ok()) return {};
    probe.ownSlots.clear();
    for (u32 slot = 0; slot < kProbedSlots; ++slot) {
      probe.occupied = probe.occupied || probe.modules[slot] != 0;
      if (probe.modules[slot] != 0 && probe.modules[slot] == ownID) probe.ownSlots.push_back(slot);
    }
  }
  if (probe.occupied) probe.address = address - 1;
  return probe;
}

// Puts the device into its own slot, and a module of the catalogue into each other occupied slot, digitized by the
// device, with its terminal block cabled to it. A module or terminal block that the catalogue does not know stays out,
// and the rest is made.
void fillSlots(tVELDConfiguration& veld, tTrelConfigurationImpl& session, const _GUID& configuration,
               const _GUID& device, u32 ownID, const tProbe& probe, tStatus2& status) {
  const u32 count = veld.getNumSlots(configuration, status);
  for (u32 slot = 0; slot < count && slot < kProbedSlots && status.ok(); ++slot) {
    if (probe.modules[slot] == 0) continue;
    if (probe.modules[slot] == ownID) {
      veld.insertModuleIntoChassis(configuration, slot, device, status);
      continue;
    }
    tStatus2 lookup;
    _GUID moduleClass = kNullGUID;
    veld.getModuleCLSIDFromModuleID(probe.modules[slot], moduleClass, lookup);
    if (!lookup.ok()) continue;
    _GUID module = kNullGUID;
    veld.addModule(configuration, slot, moduleClass, module, status);
    veld.setModuleDigitizer(configuration, slot, device, status);
    veld.setModuleDigitizationMode(configuration, slot, 0, status);
    if (probe.terminalBlocks[slot] == 0) continue;
    tStatus2 blockLookup;
    _GUID blockClass = kNullGUID;
    veld.getTerminalBlockCLSIDFromTerminalBlockID(probe.terminalBlocks[slot], blockClass, blockLookup);
    if (!blockLookup.ok()) continue;
    _GUID accessory = kNullGUID;
    _GUID link = kNullGUID;
    session.devices.connectAccessoryToDevice(module, blockClass, accessory, link, status);
  }
}

}  // namespace

void tVELDConfiguration::autoCreateVELDChassis(const _GUID& device, _GUID& configuration, tStatus2& status) {
  guarded(status, [&] {
    configuration = kNullGUID;
    const IksvObjectEZPtr object = openObject(*_session, device, status);
    if (!wantsAChassis(*this, *_session, device, status)) return;
    const u32 ownID = object.get(kModuleIDAttribute, status);
    if (!status.ok()) return;

    const tProbe probe = probeAddresses(*_session, device, ownID, status);
    if (!probe.occupied) return;
    const std::u16string model = modelOf(probe.ownSlots, probe.modules);
    if (model.empty()) return;

    _GUID chassisClass = kNullGUID;
    getVELDChassisCLSID(tName(model), chassisClass, status);
    tName chassisID;
    createChassisImpl(chassisClass, 0, configuration, chassisID, status);
    setChassisParameters(configuration, probe.address, chassisID, device, status);
    setVELDCommMode(configuration, kAutoCommMode, status);
    fillSlots(*this, *_session, configuration, device, ownID, probe, status);
  });
}

}  // namespace nQZORVEX100
