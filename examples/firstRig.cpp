// The first program again, on the class interface: a rig with one simulated device.
//
// The first run simulates a Ketra-16 board, names it "bench" and saves the configuration. Every later run, in a new
// process, finds the saved device again and prints it.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/text.h>

#include <cstdio>
#include <vector>

using namespace nQZORVEX100;

namespace {

const tName kDeviceName = u"bench";
const tName kProduct = u"Ketra-16";

// Every member takes the status last and does nothing once it holds an error, so a run of steps is checked once.
bool failed(const tStatus2& status, const char* step) {
  if (status.ok()) return false;
  std::fprintf(stderr, "%s failed with status %d (%.*s, line %u)\n", step, status.code(),
               static_cast<int>(status.file().size()), status.file().data(), status.line());
  return true;
}

// The device that has the name, else the null GUID. Names compare without regard to case.
_GUID findDevice(tDeviceConfiguration& devices, const tName& name, tStatus2& status) {
  std::vector<_GUID> list;
  devices.getDevices(list, 0, status);
  for (const _GUID& device : list) {
    tName identifier;
    devices.getDeviceIdentifier(device, identifier, status);
    if (status.ok() && identifier == name) return device;
  }
  return kNullGUID;
}

// Simulates the product, names the new device and saves it.
void createDevice(tTrelConfiguration& session, tStatus2& status) {
  tDeviceConfiguration& devices = session.getDeviceConfiguration();
  _GUID productClass = kNullGUID;
  devices.getDeviceClassGuidFromProductDisplayNameForSimulation(kProduct, productClass, status);

  // When this returns, the device loader has put the device into the configuration under a name such as "Dev1".
  u32 node = 0;
  _GUID device = kNullGUID;
  devices.createSimulatedDeviceAndWait(productClass, kNullGUID, 0, 0, node, status);
  devices.getDeviceGuidFromDeviceHandle(node, device, status);

  devices.setDeviceIdentifier(device, kDeviceName, status);
  session.saveConfiguration(status);
  if (failed(status, "Simulating, naming and saving the device")) return;
  std::printf("Simulated a %s and saved it as \"%s\".\n", nQZPlatform::toUtf8(kProduct).c_str(),
              nQZPlatform::toUtf8(kDeviceName).c_str());
}

void printDevice(tDeviceConfiguration& devices, const _GUID& device, tStatus2& status) {
  tName product;
  devices.getDeviceProductDisplayName(device, product, status);
  if (failed(status, "Reading the device")) return;
  std::printf("Found \"%s\": a %s, %s.\n", nQZPlatform::toUtf8(kDeviceName).c_str(),
              nQZPlatform::toUtf8(product).c_str(), nQZPlatform::toString(device).c_str());
}

}  // namespace

int main() {
  tStatus2 status;

  // A session on this computer's configuration, which every process of the user shares.
  tTrelConfiguration* session = tTrelConfiguration::initialize(u"", 0, status);
  if (failed(status, "Opening the configuration")) return 1;

  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = findDevice(devices, kDeviceName, status);
  if (!failed(status, "Looking for the device")) {
    if (device == kNullGUID) {
      createDevice(*session, status);
    } else {
      printDevice(devices, device, status);
    }
  }

  // Closing drops what was not saved.
  const bool ok = status.ok();
  tStatus2 closing;
  session->finalize(closing);
  return ok && closing.ok() ? 0 : 1;
}
