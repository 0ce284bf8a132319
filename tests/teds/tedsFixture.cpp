#include "teds/tedsFixture.h"

namespace nQZTest {

_GUID TedsTest::makeCarrier(u32 offline) {
  tStatus2 status;
  _GUID configuration{};
  teds().createTEDSCarrierConfiguration(kTEDSC8, offline, configuration, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return configuration;
}

_GUID TedsTest::productOf(const _GUID& configuration) {
  tStatus2 status;
  return storage().open(configuration, status).get(kCarrierProduct, status).guid(status);
}

_GUID TedsTest::addSensor(const _GUID& carrier, const std::u16string& physicalChannel, u32 carrierChannel) {
  tStatus2 status;
  _GUID sensor{};
  teds().addTEDSSensorInfo(carrier, physicalChannel, carrierChannel, sensor, status);
  EXPECT_EQ(status.code(), 0) << originOf(status) << " " << printable(physicalChannel);
  return sensor;
}

std::vector<_GUID> TedsTest::listOf(const _GUID& object, nQZPlatform::tListAttribute list) {
  tStatus2 status;
  return guidsOf(storage().open(object, status).get(list, status), status);
}

}  // namespace nQZTest
