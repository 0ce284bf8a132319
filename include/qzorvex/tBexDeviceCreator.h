// The nodes of the process's device tree that stand for configured hardware: simulated devices, networked devices,
// simulated compact chassis and their modules, and the chassis, modules and carriers that the creator threads build.
// The device loader makes drivers from these nodes, and this class waits for it through its two named events.
//
// A class of static operations with no state of its own: each works on the tree of the process, on the calling
// thread. Any thread. Each does nothing, and answers 0 or null, when its status already holds an error, unless it says
// otherwise. A node is filled first and inserted last, so that the loader never sees half of one.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/iPLOVParamBlock.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/ksvEZPtr.h>

#include <string>

namespace nQZORVEX100 {

using nQZPlatform::fourCC;
using nQZPlatform::tDeviceRef;

// The named events that the device loader keeps. Not busy is set while the loader has nothing that it can do now;
// alive is set while it runs.
inline constexpr char kDeviceLoaderNotBusyEventName[] = "Device Loader Not Busy Event Name";
inline constexpr char kDeviceLoaderAliveEventName[] = "Device Loader Alive Event Name";

// The attributes of a node that the library writes and the device loader reads. Each kind is numbered on its own.
inline constexpr u32 kNodeParentKindCode = 0;  // ' daq' under a ' daq' parent and for networked devices, else 'daqx'
inline constexpr u32 kNodeBusCode = 1;         // ' usb', '1394', ' pci', 'pccd', 'ipv4', 'kvor' or 'veld'
inline constexpr u32 kNodeSimulationCode = 2;  // ' sim' for a simulated node
inline constexpr u32 kNodeFamilyCode = 3;      // 'veld', 'kvor', 'mbdc', ' pci', 'pccd' or '????'
inline constexpr u32 kNodeInterfaceCode = 5;   // 'di00'
inline constexpr u32 kNodeProviderCode = 6;    // 'bex!', or '  os' for a bridge node
inline constexpr u32 kNodeHandleNumber = 0;    // given by the tree on insertion
inline constexpr u32 kNodeProductNumber = 2;   // the product number of the device's class
inline constexpr u32 kNodeChassisNumber = 9;   // chassis and slot of a device in a chassis slot
inline constexpr u32 kNodeSlotNumber = 10;
inline constexpr u32 kNodeProductNameString = 6;

inline constexpr u32 kSimulatedCode = fourCC(" sim");
inline constexpr u32 kBridgeProviderCode = fourCC("  os");

class QZ_EXPORT tBexDeviceCreator {
 public:
  // Inserts at the top the node of a simulated device of the class, standing for the device (which may be the null
  // GUID: the device loader then makes one). The chassis and the slot are kept only for classes on a chassis-slot bus.
  // A class on a 'pccd' or chassis-slot bus gets a bridge node first, unless the tree has one already. Gives the
  // node's handle; 0 when there is no tree or no node, or on a failure of the store (in the status).
  static u32 createSimulatedDeviceNode(IksvObjectEZPtr classObject, const _GUID& device, u32 chassis, u32 slot,
                                       tStatus2& status);
  // Inserts at the top the node of a networked device. No tree or no node: kErrorSystemResource.
  static void createNetworkedDeviceNode(const _GUID& device, const std::string& productName, u32 productNumber,
                                        u32 sleeveSerial, u32 moduleSerial, u32 simulated, tStatus2& status);
  // Inserts at the top the node of a simulated compact chassis of the class. `handle` is 0 unless it was inserted.
  // A null class object: kErrorNullArgument; a class that is no compact chassis: kErrorUnsupported; `simulated` 0:
  // kErrorNotApplicable.
  static void createKVORChassisNode(IksvObjectEZPtr classObject, u32 simulated, u32& handle, tStatus2& status);
  // Inserts the node of a module of the class in the slot, below the compact chassis of that handle. `handle` is 0
  // unless it was inserted. A null class object: kErrorNullArgument; a class that is no compact-chassis module:
  // kErrorUnsupported; a chassis node that is not simulated: kErrorNotApplicable. No tree, or no chassis node of that
  // handle, inserts nothing and reports nothing.
  static void createKVORModuleNode(IksvObjectEZPtr classObject, u32 slot, u32 chassisHandle, u32& handle,
                                   tStatus2& status);
  // Inserts a chassis, carrier or module node below the parent, or at the top for none. Gives the node, or null.
  static tDeviceRef createDeviceNode(const _GUID& device, const _GUID& configuration, u32 productNumber,
                                     const std::string& productName, u32 busCode, u32 simulationCode, u32 familyCode,
                                     u32 chassisNumber, u32 slotNumber, const tDeviceRef& parent, tStatus2& status);

  // Read a saved VELD chassis configuration, or a saved carrier configuration (a sensor carrier or a connector
  // block), and hand its device-tree work to a thread of its own: the old node of the chassis or carrier goes, between
  // the device loader's waits, and a new one, with a node for each module of a chassis that has no node of its own,
  // hangs below the node of its communicator. With `offline` the new nodes are simulated. They return as soon as the
  // thread has started and nobody waits for it; the threads of one chassis or carrier run one after the other, and
  // a process may end while one runs. A configuration of another class, or one without its product or communicator,
  // starts no thread and reports nothing. No device tree: kErrorInconsistent.
  static void createVELDChassisNodes(IksvObjectEZPtr configuration, u32 offline, tStatus2& status);
  static void createTEDSCarrierNodes(IksvObjectEZPtr configuration, u32 offline, tStatus2& status);

  // The node that stands for the device, or null.
  static tDeviceRef getDeviceNodeByGuid(const _GUID& device, tStatus2& status);
  // The device of a simulated node. Any other handle leaves `device` as it was, and reports nothing.
  static void getDeviceGuidFromDeviceHandle(u32 handle, _GUID& device, tStatus2& status);

  // Takes the node and what hangs below it out of the tree. A simulated node is taken out only while the device loader
  // is not busy, and the loader is given time to see it gone. This one takes the node out whatever the status holds,
  // though the loader is waited for only while the status holds no error; a null node is nothing to do.
  static void removeDeviceNode(tDeviceRef node, tStatus2& status);
  static void removeDeviceNodeNoWait(tDeviceRef node, tStatus2& status);

  // Returns when the device loader is not busy. A failure of the wait is raised with its code. The loader's events
  // exist only while it runs, so both give kErrorNotInitialized when none does, as when its driver cannot be loaded.
  static void waitForDeviceLoaderNotBusy(tStatus2& status);
  // Wakes the device loader, gives it 100 ms to see what is new, and returns when it is not busy. Reports only an
  // event that cannot be opened; what the waits find is never reported.
  static void pingDeviceLoaderAndWait(tStatus2& status);

  // The class's display name as narrow text, with "QZ " before it unless it begins with "QZ". A class without one
  // anywhere above it gives kErrorClassAttributeMissing.
  static void buildProductName(const _GUID& classID, std::string& name, tStatus2& status);
  // The maker's vendor number (by the bus code) and name.
  static void setVendorAttributes(const tDeviceRef& node, u32 busCode);
};

// A parameter block of the class, which the caller found by kPLOVParamBlockClassName. An instance that is missing or
// is no parameter block gives kErrorWrongInterface, and is deleted again. Null on any failure.
QZ_EXPORT iPLOVParamBlock* createPLOVParamBlock(const nQZQOB100::tClass& blockClass, tStatus2& status);
// Deletes the block through its class; null is nothing to do. Runs whatever the status holds.
QZ_EXPORT void destroyPLOVParamBlock(iPLOVParamBlock* block, tStatus2& status);

// Hands the device loader of the storage's host a block of the command (kPLOVCommandVELDChassis or
// kPLOVCommandCarrier) for the configuration, to be handled once the storage's pending changes are committed. The
// block goes again whether or not the storage took it; a storage that cannot take blocks gives its refusal unmapped.
// A block that cannot be made gives the object library's code, or kErrorWrongInterface when it gives none, and
// nothing is posted.
void postPLOVCommand(const IksvStorageEZPtr& storage, u32 command, const _GUID& configuration, tStatus2& status);

}  // namespace nQZORVEX100
