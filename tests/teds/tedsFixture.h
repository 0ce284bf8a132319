// Sensor carriers and sensor records as a caller makes them, in a session on this computer's configuration.
#pragma once

#include <qzorvex/tTEDSConfiguration.h>

#include "device/deviceFixture.h"

namespace nQZTest {

using nQZORVEX100::tTEDSConfiguration;

inline constexpr _GUID kTEDSC8 = guid("7A75EE8D-4E4B-5682-8E3E-953E43F8AFA9");

inline constexpr nQZPlatform::tReferenceAttribute kCarrierProduct{0x20C0001E};
inline constexpr nQZPlatform::tReferenceAttribute kSensorCarrier{0x20C00036};

// A carrier of the sample model, and a Ketra-16 named Dev1 to hang sensors on.
class TedsTest : public testing::Test {
 protected:
  tTEDSConfiguration& teds() { return _session->getTEDSConfiguration(); }
  IksvStorageEZPtr storage() { return storageOf(*_session); }

  // Fails the test when it cannot be made.
  _GUID makeCarrier(u32 offline = 0);
  _GUID productOf(const _GUID& configuration);
  _GUID addSensor(const _GUID& carrier, const std::u16string& physicalChannel, u32 carrierChannel = 0);
  // Whether the current storage holds the object.
  bool has(const _GUID& object) {
    tStatus2 status;
    return static_cast<bool>(storage().tryOpen(object, status));
  }
  // The GUIDs of the object's list, in order.
  std::vector<_GUID> listOf(const _GUID& object, nQZPlatform::tListAttribute list);

  tSession _session = openLocal();
  _GUID _device = makeDevice(*_session, kKetra16, u"Dev1");
};

}  // namespace nQZTest
