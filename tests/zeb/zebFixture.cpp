#include "zeb/zebFixture.h"

namespace nQZTest {

_GUID ZEB::makeBlock(u32 offline) {
  tStatus2 making;
  _GUID block = kNullGUID;
  zeb().createZEBConnectorBlock(kZEBC17, offline, block, making);
  EXPECT_EQ(making.code(), 0) << originOf(making);
  return block;
}

_GUID ZEB::addModule(const _GUID& block, const _GUID& moduleClass, u32 slot) {
  tStatus2 adding;
  _GUID module = kNullGUID;
  zeb().addZEBModule(block, moduleClass, module, slot, adding);
  EXPECT_EQ(adding.code(), 0) << originOf(adding) << " in slot " << slot;
  return module;
}

std::vector<_GUID> ZEB::slotsOf(const _GUID& block) {
  return guidsOf(storage().open(block, status).get(kSlots, status), status);
}

bool ZEB::exists(const _GUID& object) { return static_cast<bool>(storage().tryOpen(object, status)); }

_GUID ZEB::classOf(const _GUID& object) { return storage().open(object, status).classGUID(status); }

}  // namespace nQZTest
