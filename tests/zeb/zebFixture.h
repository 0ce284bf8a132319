// Connector blocks as a caller fills them: the ZEB sample products in a session's configuration.
#pragma once

#include <qzorvex/tZEBConfiguration.h>

#include <vector>

#include "device/deviceFixture.h"

namespace nQZTest {

using nQZORVEX100::tZEBConfiguration;

inline constexpr _GUID kZEBC17 = guid("D02E377A-4F43-5817-B93B-DC7095B0C579");
inline constexpr _GUID kZEBAI2 = guid("5E244190-0403-5B6B-8692-266C39198715");
inline constexpr _GUID kZEBAI3 = guid("CD8B4E0D-513A-5F91-A4F3-FD5E081E4F98");
inline constexpr _GUID kZEBAO1 = guid("D4794F4C-8516-5933-BDCD-F04899AA30C0");
inline constexpr _GUID kZEBDIO1 = guid("A20F1148-FEB9-5EC7-AD84-BA81F3CB791B");
inline constexpr _GUID kZEBCTR1 = guid("D275E604-430C-5C16-8E18-71968F249107");
inline constexpr _GUID kZEBFT1 = guid("1BC18A6D-984D-536E-8CBF-C2BC14942D81");
inline constexpr _GUID kZEBPS9 = guid("3E0EEE75-2239-5FA5-9084-437D8EC2CE3E");
inline constexpr _GUID kCarrierConfigurationCLSID = guid("291A27E9-F917-3E4C-7A86-E006A9EB67C9");

inline constexpr nQZPlatform::tListAttribute kSlots{0xEEC00021};

// The slot that takes the power supply of a ZEB-C17.
inline constexpr u32 kPowerSlot = 16;

class ZEB : public testing::Test {
 protected:
  tZEBConfiguration& zeb() { return session->getZEBConfiguration(); }
  IksvStorageEZPtr storage() { return storageOf(*session); }

  // A new ZEB-C17, offline when asked. Fails the test when it cannot be made.
  _GUID makeBlock(u32 offline = 0);
  // A new module of the class in the slot. Fails the test when it cannot be put there.
  _GUID addModule(const _GUID& block, const _GUID& moduleClass, u32 slot);
  // The objects of the block's slots, in slot order.
  std::vector<_GUID> slotsOf(const _GUID& block);
  // Whether the object is still in the store.
  bool exists(const _GUID& object);
  // The class of the object in the store.
  _GUID classOf(const _GUID& object);

  const tSession session = openLocal();
  tStatus2 status;
};

}  // namespace nQZTest
