#include "veld/veldFixture.h"

#include <algorithm>

namespace nQZTest {

_GUID VELD::makeChassis(const _GUID& model, u32 offline) {
  tStatus2 making;
  _GUID chassis = kNullGUID;
  veld().createChassis(model, offline, chassis, making);
  EXPECT_EQ(making.code(), 0) << originOf(making);
  return chassis;
}

_GUID VELD::addModule(const _GUID& chassis, u32 slot, const _GUID& moduleClass) {
  tStatus2 adding;
  _GUID module = kNullGUID;
  veld().addModule(chassis, slot, moduleClass, module, adding);
  EXPECT_EQ(adding.code(), 0) << originOf(adding) << " in slot " << slot;
  return module;
}

std::vector<_GUID> VELD::listOf(const _GUID& object, nQZPlatform::tListAttribute attribute) {
  return guidsOf(storage().open(object, status).get(attribute, status), status);
}

bool VELD::exists(const _GUID& object) { return static_cast<bool>(storage().tryOpen(object, status)); }

_GUID VELD::classOf(const _GUID& object) { return storage().open(object, status).classGUID(status); }

std::vector<_GUID> VELD::everyObject() {
  std::vector<_GUID> all = storage().runQuery(kParentsDeclaringGUID, {}, status);
  const std::vector<_GUID> counters = storage().runQuery(kChangeCounterCLSID, {}, status);
  std::erase_if(all, [&](const _GUID& id) { return std::ranges::find(counters, id) != counters.end(); });
  return all;
}

void VELD::expectSlotsIntact(const _GUID& chassis) {
  tStatus2 reading;
  const u32 count = veld().getNumSlots(chassis, reading);
  const IksvObjectEZPtr configuration = storage().open(chassis, reading);
  const std::vector<_GUID> slots = listOf(chassis, kSlots);
  EXPECT_EQ(slots.size(), count);
  EXPECT_EQ(listOf(chassis, kChildren), slots);
  EXPECT_EQ(listOf(chassis, kDigitizers).size(), count);
  EXPECT_EQ(listOf(chassis, kCabledDevices).size(), count);
  EXPECT_EQ(configuration.get(kModes, reading).size(), count);
  EXPECT_EQ(configuration.get(kDaisyChain, reading).size(), count);
  EXPECT_EQ(configuration.get(kOffsets, reading).size(), count);
  for (const _GUID& slot : slots) EXPECT_EQ(listOf(slot, kParents), std::vector<_GUID>{chassis});
  EXPECT_EQ(reading.code(), 0) << originOf(reading);
}

}  // namespace nQZTest
