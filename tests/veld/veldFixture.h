// VELD chassis as a caller fills them: the VELD sample products in a session's configuration.
#pragma once

#include <qzorvex/tVELDConfiguration.h>

#include <vector>

#include "device/deviceFixture.h"

namespace nQZTest {

using nQZORVEX100::tVELDConfiguration;

inline constexpr _GUID kVELDC5B = guid("ECC70D9B-953B-5483-84CC-18D329E9AB46");
inline constexpr _GUID kVELDM7B = guid("690938A0-6E09-521B-A338-68899A3A1238");
inline constexpr _GUID kVELDM7C = guid("290063E3-D7BE-5F34-B838-64C96A90F187");
inline constexpr _GUID kVELDM7D = guid("6E4F86CC-9CBB-5C02-B3BF-380A848CAB0B");
inline constexpr _GUID kVELDM7E = guid("4BDB8821-F9A8-5A8B-8774-D8C55A955701");
inline constexpr _GUID kVELDTB1 = guid("96BC8C31-4DD0-500F-8A93-21D546CE92AA");

inline constexpr nQZPlatform::tListAttribute kSlots{0xEEC00022};
inline constexpr nQZPlatform::tListAttribute kDigitizers{0xEEC00024};
inline constexpr nQZPlatform::tListAttribute kCabledDevices{0xEEC00025};
inline constexpr nQZPlatform::tAttribute<std::vector<i32>> kModes{0xE2C02028};
inline constexpr nQZPlatform::tAttribute<std::vector<u32>> kDaisyChain{0xE2C04026};
inline constexpr nQZPlatform::tAttribute<std::vector<i32>> kOffsets{0xE2C02029};
inline constexpr nQZPlatform::tAttribute<u32> kPXIChassis{0x58C00047};

class VELD : public testing::Test {
 protected:
  tVELDConfiguration& veld() { return session->getVELDConfiguration(); }
  tDeviceConfiguration& devices() { return session->getDeviceConfiguration(); }
  IksvStorageEZPtr storage() { return storageOf(*session); }

  // A new chassis of the model, offline when asked. Fails the test when it cannot be made.
  _GUID makeChassis(const _GUID& model, u32 offline = 0);
  // A new module of the class in the slot. Fails the test when it cannot be put there.
  _GUID addModule(const _GUID& chassis, u32 slot, const _GUID& moduleClass);
  // The GUIDs of a list attribute of the object, in order.
  std::vector<_GUID> listOf(const _GUID& object, nQZPlatform::tListAttribute attribute);
  // Whether the object is still in the store.
  bool exists(const _GUID& object);
  _GUID classOf(const _GUID& object);
  // Every object of the storage but the change counter, in order of creation.
  std::vector<_GUID> everyObject();
  // Fails the test unless each per-slot list and array of the chassis has one entry for each slot, the children are
  // the slots, and each slot's object has the chassis as its parent.
  void expectSlotsIntact(const _GUID& chassis);

  const tSession session = openLocal();
  tStatus2 status;
};

}  // namespace nQZTest
