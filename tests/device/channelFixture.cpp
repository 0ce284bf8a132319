/*
 * Registers plug-ins for the fixture classes and gives the tests short ways to a device's
 * channels. The registry text names one driver library for both the mapper and the supplier, and
 * is handed over during static initialization. channelObject goes to the store objects directly,
 * while channelsOf asks the capability access, so a test can change the one and watch the other.
 */
#include "device/channelFixture.h"

#include <qzplatform/home.h>

namespace nQZTest {

namespace {

// The shared folder with the fixture classes, and the driver that the fixture classes' plug-in names are found in.
std::string preparePlugins() {
  const std::string driver = (nQZPlatform::moduleDirectory() / "qzDeviceTestPlugins.so").string();
  return sharedFolderWith(QZ_TEST_SOURCE, {"channels"}) +
         "['Software\\Qzarin\\Platform\\Classes']\n'nQZTEST100::tChannelMapper' = '" + driver +
         "'\n'nQZTEST100::tChannelSupplier' = '" + driver + "'\n";
}

[[maybe_unused]] const bool gPlugins = addToRegistry(preparePlugins);

}  // namespace

IksvObjectEZPtr channelObject(tTrelConfiguration& session, const _GUID& device, std::u16string_view name) {
  tStatus2 status;
  const nQZPlatform::tObjectList channels = storageOf(session).open(device, status).get(kSubObjects, status);
  for (const IksvObjectEZPtr& channel : channels) {
    if (channel.get(kChannelName, status) == name) return channel;
  }
  // Records the failure and goes on, so after a name that is not found the caller holds an empty
  // pointer.
  ADD_FAILURE() << "no channel " << printable(name) << " " << originOf(status);
  return {};
}

std::vector<tPhysicalChannelInfo> channelsOf(tTrelConfiguration& session, const _GUID& device) {
  std::vector<tPhysicalChannelInfo> channels;
  tStatus2 status;
  session.getCapabilityAccess().getDevicePhysicalChannels(device, channels, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return channels;
}

std::vector<std::u16string> namesOf(const std::vector<tPhysicalChannelInfo>& channels) {
  std::vector<std::u16string> names;
  for (const tPhysicalChannelInfo& channel : channels) {
    nQZORVEX100::tName name;
    channel.getName(name);
    names.push_back(name.exact());
  }
  return names;
}

}  // namespace nQZTest
