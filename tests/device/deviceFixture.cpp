/*
 * Prepares what the device tests start from: product instances made in a session, access to its
 * storage, and a scratch folder of product lines with the registry text that points to it. No
 * state is kept between calls except the files in the scratch directory.
 */
#include "device/deviceFixture.h"

#include <qzplatform/home.h>

namespace nQZTest {

namespace fs = std::filesystem;

std::string sharedFolderWith(const fs::path& source, std::initializer_list<const char*> lines) {
  const fs::path caps = scratchDirectory() / "shared" / "Caps";
  const fs::path installed = nQZPlatform::moduleDirectory() / "Caps";
  const fs::path capabilityFile = nQZPlatform::moduleDirectory() / "capabilityFile.so";
  fs::create_directories(caps);
  const auto add = [&](const fs::path& folder, const std::string& line) {
    fs::copy_file(folder / (line + ".toml"), caps / (line + ".toml"), fs::copy_options::overwrite_existing);
    fs::copy_file(capabilityFile, caps / (line + ".sdc"), fs::copy_options::overwrite_existing);
  };
  // The installed lines go first, so a line of `source` with the same name replaces the installed
  // one.
  for (const char* line : {"core", "samples"}) add(installed, line);
  for (const char* line : lines) add(source, line);
  // The registry value names the folder above Caps, hence the parent path.
  return "['Software\\Qzarin\\Platform']\nSharedDirectory = '" + caps.parent_path().string() + "'\n";
}

IksvStorageEZPtr storageOf(tTrelConfiguration& session) {
  tStatus2 status;
  return IksvStorageEZPtr(session.getStorage(status));
}

std::vector<_GUID> guidsOf(const nQZPlatform::tObjectList& objects, tStatus2& status) {
  std::vector<_GUID> ids;
  for (const IksvObjectEZPtr& object : objects) ids.push_back(object.guid(status));
  return ids;
}

_GUID makeDevice(tTrelConfiguration& session, const _GUID& classID, const std::u16string& identifier) {
  tStatus2 status;
  tDeviceConfiguration& devices = session.getDeviceConfiguration();
  _GUID device{};
  devices.createInstanceOfProduct(classID, device, status);
  // An empty identifier leaves the device with whatever name creation gave it.
  if (!identifier.empty()) devices.setDeviceIdentifier(device, identifier, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return device;
}

}  // namespace nQZTest
