/* The flat interface of the library, for programs that cannot hold its classes. Valid C99.
 *
 * A session is a handle, and every answer comes back through caller memory and an i32 status, in and out:
 *
 *   i32 status = 0;
 *   tConfigHandle session = gxInitializeSession(&status);
 *   ...
 *   gxFinalize(session, &status);
 *
 * What every function here shares:
 * - Status. A negative code is an error, a positive one a warning, 0 success. A function called with an error in its
 *   status still writes its outputs, as empty results, and leaves the error; a warning is carried through the call,
 *   and a new error replaces it. A null status pointer: nothing is done, and a function that gives a value gives 0.
 * - Handles. One that names no open session gives kErrorInvalidHandle (-50004) and touches no output; an error that
 *   was in the status stays.
 * - Pointers. A null text, output or array gives kErrorNullArgument (-50004) and nothing is done, unless the function
 *   says what null means there. An array with nothing to copy may be null.
 * - Text is NUL-terminated, in the machine's code page. Names go in and come out as such text.
 * - GUIDs are text of 36 characters, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", in lowercase hexadecimal digits without
 *   braces; a buffer for one holds kGuidTextSize (37) bytes. Reading one never fails: the empty text is the null GUID
 *   (all zero, "none"), and a character that is no hexadecimal digit reads as 0.
 * - Lists of GUIDs are their texts joined by '|', with no '|' after the last; the empty list is the empty text.
 * - Results of unknown size come from a pair: gxFooStringLength (or ...ArrayLength, ...Length) writes the size of the
 *   buffer that gxFoo needs, in bytes with the NUL for text, in values for an array. For a GUID list it counts 40 bytes
 *   for each GUID and 1, more than the 37 that each takes; the lists of ZEB connector blocks, KVOR compact chassis and
 *   VELD chassis, the TEDS controller and digitizer device lists and the lists of channel and task items count 39
 *   bytes for each GUID and 1 instead, as their sections say. gxFoo computes the result again. Should it have grown
 *   beyond the size that the length function gave this thread for the same handle and arguments, gxFoo gives
 *   kErrorBufferTooSmall (-223806) and writes the empty result, or nothing where that size was 0.
 * - Failures that a function names are its own; any function may also give kErrorOutOfMemory (-50352), the text
 *   conversion failures kErrorNarrowToWide (-200811) and kErrorWideToNarrow (-200810), and a failure of the store.
 *
 * Threads: any thread may call any function; several may work on one session at once, but gxFinalize must not overlap
 * another call on its handle. */
#ifndef QZORVEX_GX_H
#define QZORVEX_GX_H

#include <qzorvex/gx/codes.h>
#include <qzplatform/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The handle of a session. 0 is never one. */
typedef u32 tConfigHandle;

/* A storage of the configuration store that the caller opened. */
typedef struct IksvStorage IksvStorage;

/* Follows the building of the simulation catalogue; see the class interface. */
#ifdef __cplusplus
}
namespace nQZORVEX100 {
class iProgressObserver;
}
typedef nQZORVEX100::iProgressObserver gxProgressObserver;
extern "C" {
#else
typedef struct gxProgressObserver gxProgressObserver;
#endif

enum {
  kGuidTextSize = 37 /* bytes of a GUID's text with its NUL */
};

/* ---- Sessions ---- */

/* Open a session and give its handle, or 0 with the reason in the status. With an error in the status on entry, nothing
 * is opened. gxInitialize works on `storage` (taking a reference of its own), or on this computer's configuration when
 * it is null; gxInitializeSession on this computer's configuration. gxInitializeSessionWithURL takes a store URL: null,
 * empty, "localhost" or "127.0.0.1" for this computer, "a.b.c.d" for another host, "a.b.c.d::RT::name" for a target
 * behind it, "KSVOFFLINESTORAGE=<file>" for an offline storage. */
QZ_EXPORT tConfigHandle gxInitialize(IksvStorage* storage, i32* status);
QZ_EXPORT tConfigHandle gxInitializeSession(i32* status);
QZ_EXPORT tConfigHandle gxInitializeSessionWithURL(const char* url, i32* status);

/* Ends the session, dropping what was not saved, even with an error in the status, which it leaves as it was. The
 * handle names nothing afterwards. */
QZ_EXPORT void gxFinalize(tConfigHandle session, i32* status);

/* The session's URL: empty for this computer's configuration, else the URL it was opened with. There is no length
 * function: the buffer must hold the URL that the caller opened and its NUL. */
QZ_EXPORT void gxGetURLFromConfigHandle(tConfigHandle session, char* text, i32* status);

/* Change detection: once enabled, every save of the session's configuration by any process of this user moves a
 * counter that all share. gxIsKSVConfigurationChanged gives 1 and the counter in `seen` when it differs from `seen`,
 * else 0; an offline session whose storage was never opened gives 1 and leaves `seen`. Before
 * gxEnableKSVChangeDetection it gives 0 and kErrorNotInitialized (-50104). gxIncrementKSVChangeNumber moves the change
 * numbers of the session's storages as a save does, and the counter follows when they are saved. */
QZ_EXPORT void gxEnableKSVChangeDetection(tConfigHandle session, i32* status);
QZ_EXPORT u32 gxIsKSVConfigurationChanged(tConfigHandle session, u32* seen, i32* status);
QZ_EXPORT void gxIncrementKSVChangeNumber(tConfigHandle session, i32* status);

/* Saves what the session changed, so that every session and process sees it; or drops it. A failed save keeps the
 * changes for another try. */
QZ_EXPORT void gxSaveConfiguration(tConfigHandle session, i32* status);
QZ_EXPORT void gxRevertConfiguration(tConfigHandle session, i32* status);

/* The host of the computer that an offline storage is kept for: "0.0.0.0" for none, empty for this computer. A session
 * without an offline storage gives kErrorUnsupported (-50150), the length 1 and the empty text. */
QZ_EXPORT void gxGetOfflineStorageComputingDeviceHostnameStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetOfflineStorageComputingDeviceHostname(tConfigHandle session, char* text, i32* status);

/* 1 in `result` for a session on an offline storage, else 0; written even with an error in the status, which stays. */
QZ_EXPORT void hasOfflineStorage(tConfigHandle session, u32* result, i32* status);

/* The host of a store URL as the remote hosts' locator knows it: "a.b.c.d" or "a.b.c.d::RT::name"; a URL holding
 * "KSVOFFLINESTORAGE=" is its own host. A URL that names no such host gives E_FAIL (-2147467259), the length 1 and the
 * empty text. */
QZ_EXPORT void gxGetSvcLocHostnameFromKSVURLStringLength(const char* url, u32* length, i32* status);
QZ_EXPORT void gxGetSvcLocHostnameFromKSVURL(const char* url, char* text, i32* status);

/* 1 when a session on the URL opens and lists its configured devices; else 0 with the reason in the status. No session
 * stays open. */
QZ_EXPORT u8 gxCheckRemoteDAQState(const char* url, i32* status);

/* Writes the text to the trace, on standard error. */
QZ_EXPORT void gxQzmTrace(const char* text);

/* ---- Objects of the store ---- */

/* A new object of the class, with its own copy of the parts that its class owns, in the session's primary storage; its
 * GUID goes into `object` (kGuidTextSize bytes), the null GUID's text when none was made. An unknown class gives
 * 0x80040301 as the code. */
QZ_EXPORT void gxCreateObject(tConfigHandle session, const _GUID* classGuid, char* object, i32* status);
/* Deletes the object from the primary storage, and takes it out of every reference and list. An object that is not
 * there gives kErrorObjectMissing (-50401). */
QZ_EXPORT void gxDestroyObject(tConfigHandle session, const char* object, i32* status);

/* ---- Devices ---- */

/* The product number of a device, or of a product class when no object has that GUID; 0 for a class that is no
 * product. */
QZ_EXPORT void gxGetProductNumber(tConfigHandle session, const char* deviceOrClass, u32* number, i32* status);

/* The identifier is the name that the driver API knows the device by, such as "Dev1". It is unique among devices
 * without regard to case: setting one that another device holds gives kErrorNameTaken (-223808), and the name must
 * be a valid identifier (kErrorEmptyName, kErrorForbiddenCharacter, kErrorNameTooLong and the other rules of names). */
QZ_EXPORT void gxGetDeviceIdentifierStringLength(tConfigHandle session, const char* device, u32* length, i32* status);
QZ_EXPORT void gxGetDeviceIdentifier(tConfigHandle session, const char* device, char* text, i32* status);
QZ_EXPORT void gxSetDeviceIdentifier(tConfigHandle session, const char* device, const char* identifier, i32* status);

/* The name that the configuration explorer shows; it need not be unique. Finding a device by it: none gives
 * kErrorNotFound (-223807) and the null GUID, several kErrorInconsistent (-223805) and the first. */
QZ_EXPORT void gxGetDevicePandrelDisplayNameStringLength(tConfigHandle session, const char* device, u32* length,
                                                         i32* status);
QZ_EXPORT void gxGetDevicePandrelDisplayName(tConfigHandle session, const char* device, char* text, i32* status);
QZ_EXPORT void gxSetDevicePandrelDisplayName(tConfigHandle session, const char* device, const char* name, i32* status);
QZ_EXPORT void gxGetDeviceGuidFromPandrelDisplayName(tConfigHandle session, const char* name, char* device,
                                                     i32* status);

/* The product's display name, such as "Ketra-16", of a device or of a product class. */
QZ_EXPORT void gxGetDeviceProductDisplayNameStringLength(tConfigHandle session, const char* deviceOrClass, u32* length,
                                                         i32* status);
QZ_EXPORT void gxGetDeviceProductDisplayName(tConfigHandle session, const char* deviceOrClass, char* text, i32* status);

/* The devices of the configuration as a GUID list, in order of creation. gxGetConfiguredDevices gives the present
 * devices that the driver API supports; gxGetDevices those that the filter lets through, its bits being:
 * 1 present only, 2 absent only, 4 stand-alone devices only, 8 chassis and modules only, 16 supported by the driver
 * API. Bits that exclude each other give the empty list. */
QZ_EXPORT void gxGetConfiguredDevicesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetConfiguredDevices(tConfigHandle session, char* list, i32* status);
QZ_EXPORT void gxGetDevicesStringLength(tConfigHandle session, u32 filter, u32* length, i32* status);
QZ_EXPORT void gxGetDevices(tConfigHandle session, u32 filter, char* list, i32* status);

/* A resource of the device's node in this computer's device tree, as i32 values, in two calls: the first writes their
 * number into `count`, the second copies them into `values`, which may be null when there are none. Kinds 0 and 8 give
 * two ranges as the first and last address of each, 1 to 5, 9 and 10 one number each, 6 the interrupt lines, 7 the
 * place in a chassis. Both give 1 when the resource was read, else 0. A session whose target is another computer asks
 * that computer; one that has no target gives kErrorUnsupported (-50150). */
QZ_EXPORT u32 gxGetDeviceResourcesLength(tConfigHandle session, const char* device, u32 kind, u32* count, i32* status);
QZ_EXPORT u32 gxGetDeviceResources(tConfigHandle session, const char* device, u32 kind, i32* values, i32* status);

/* ---- Simulated devices ---- */

/* The products that can be simulated on the session's target, for a dialog, in two calls. The first parks the
 * catalogue and writes a token and the catalogue's size in bytes: for each product family, its title, the number of
 * its products as decimal text, then their display names, each text followed by its NUL. The second copies it into
 * `list` and releases it; a null `list` only releases it. A token is redeemed once: an unknown one, or one that holds
 * another kind of result, gives kErrorUnknownToken (-50020) and copies nothing. With an error in the status the first
 * writes the token 0xBAADF00D and parks nothing; when no token can be issued it writes 0xCFFFFFFF. The observer, which
 * may be null, follows the building of the catalogue. */
QZ_EXPORT void gxGetDevicesSupportingSimulationStringLength(tConfigHandle session, u32* length, u32* token,
                                                            i32* status);
QZ_EXPORT void gxGetDevicesSupportingSimulationStringLengthWithProgress(tConfigHandle session,
                                                                        gxProgressObserver* observer, u32* length,
                                                                        u32* token, i32* status);
QZ_EXPORT void gxGetDevicesSupportingSimulation(tConfigHandle session, char* list, u32 token, i32* status);

/* The class of the product with that display name that can be simulated, as GUID text. None: kErrorNotFound
 * (-223807) and the null GUID. */
QZ_EXPORT void gxGetDeviceClassGuidFromProductDisplayNameForSimulation(tConfigHandle session, const char* name,
                                                                       char* classGuid, i32* status);

/* Simulates a device of the class on the session's target and gives its device-tree handle, a handle of that target's
 * tree. When it returns, the device is in the session's configuration under the next free identifier ("Dev1", "Dev2",
 * ...), and saved; on another host, that host's device loader has made it there. `chassis` and `slot` are the number of
 * the chassis and the slot of a device that sits in one, and are kept for the classes that sit in chassis. An offline
 * session whose computing device is none has no target: kErrorUnsupported (-50150). On this computer, when no device
 * loader runs in the process, for instance because its driver cannot be loaded, no node is made: kErrorNotInitialized
 * (-50104). */
QZ_EXPORT void gxCreateSimulatedDevice(tConfigHandle session, const char* classGuid, i32 chassis, i32 slot, u32* handle,
                                       i32* status);
/* The simulated device of a device-tree handle; the null GUID for a handle that names no simulated device. */
QZ_EXPORT void gxGetDeviceGuidFromDeviceHandle(tConfigHandle session, u32 handle, char* device, i32* status);
/* Destroys the simulated device and removes its node on the session's target; another host saves the change itself.
 * Without a target only the configuration changes. */
QZ_EXPORT void gxDeleteSimulatedDevice(tConfigHandle session, const char* device, i32* status);

/* ---- Accessories ----
 *
 * An accessory is cabled to a device, and maybe to one of its connectors, numbered from 0. Each connection is an
 * accessory configuration: it links the device, an instance of the accessory made for it, and copies of the
 * accessory's connection points that hold its settings. */

/* Every accessory configuration of the session, as a GUID list. */
QZ_EXPORT void gxGetAllAccessoryConfigurationsStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetAllAccessoryConfigurations(tConfigHandle session, char* list, i32* status);

/* The accessory classes that fit the device, or one of its connectors, as GUID lists. A device with one connector
 * gives the device's list for it. A connector beyond the last gives kErrorNoSuchConnector (-223829). */
QZ_EXPORT void gxGetAccessoryListForDeviceStringLength(tConfigHandle session, const char* device, u32* length,
                                                       i32* status);
QZ_EXPORT void gxGetAccessoryListForDevice(tConfigHandle session, const char* device, char* list, i32* status);
QZ_EXPORT void gxGetAccessoryListForDeviceConnectorStringLength(tConfigHandle session, const char* device,
                                                                u32 connector, u32* length, i32* status);
QZ_EXPORT void gxGetAccessoryListForDeviceConnector(tConfigHandle session, const char* device, u32 connector,
                                                    char* list, i32* status);

/* The accessories cabled to the device and, in the same order, their configurations: two GUID lists of one length,
 * which the length function gives for either buffer. */
QZ_EXPORT void gxGetConnectedAccessoriesForDeviceStringLength(tConfigHandle session, const char* device, u32* length,
                                                              i32* status);
QZ_EXPORT void gxGetConnectedAccessoriesForDevice(tConfigHandle session, const char* device, char* accessories,
                                                  char* configurations, i32* status);
/* The accessory on the connector and its configuration, the last found when there are several; the null GUID's text
 * in both when there is none, which is no error. */
QZ_EXPORT void gxGetConnectedAccessoryForDeviceConnector(tConfigHandle session, const char* device, u32 connector,
                                                         char* accessory, char* configuration, i32* status);

/* Make an instance of the accessory class and its configuration, and give both GUIDs (kGuidTextSize bytes each).
 * Whether the accessory fits is not checked. The connector form records the connector: one beyond the last gives
 * kErrorNoSuchConnector (-223829), and a device whose connectors list holds none takes any number. */
QZ_EXPORT void gxConnectAccessoryToDevice(tConfigHandle session, const char* device, const char* accessoryClass,
                                          char* accessory, char* configuration, i32* status);
QZ_EXPORT void gxConnectAccessoryToDeviceConnector(tConfigHandle session, const char* device, u32 connector,
                                                   const char* accessoryClass, char* accessory, char* configuration,
                                                   i32* status);
/* Delete the accessory and its configuration; the device stays. A pair that is not connected is nothing to do. The
 * connector form checks the connector as the connecting one does, then removes the accessory from whichever connector
 * it is on. */
QZ_EXPORT void gxDisconnectAccessoryFromDevice(tConfigHandle session, const char* device, const char* accessory,
                                               i32* status);
QZ_EXPORT void gxDisconnectAccessoryFromDeviceConnector(tConfigHandle session, const char* device, u32 connector,
                                                        const char* accessory, i32* status);

/* The settings of an accessory configuration: its cold-junction compensation, stored as given, and its gains. The
 * possible gains are the accessory's own; the chosen ones are stored in order and unchecked, and a count of 0 stores
 * none (`values` may then be null). A configuration whose accessory has no such setting gives kErrorNoSuchSetting
 * (-223832). */
QZ_EXPORT void gxGetAccessoryCJCSetting(tConfigHandle session, const char* configuration, u32* setting, i32* status);
QZ_EXPORT void gxSetAccessoryCJCSetting(tConfigHandle session, const char* configuration, u32 setting, i32* status);
QZ_EXPORT void gxGetAccessoryGainSettingPossibilitiesArrayLength(tConfigHandle session, const char* configuration,
                                                                 u32* count, i32* status);
QZ_EXPORT void gxGetAccessoryGainSettingPossibilities(tConfigHandle session, const char* configuration, double* values,
                                                      i32* status);
QZ_EXPORT void gxGetAccessoryGainSettingsArrayLength(tConfigHandle session, const char* configuration, u32* count,
                                                     i32* status);
QZ_EXPORT void gxGetAccessoryGainSettings(tConfigHandle session, const char* configuration, double* values,
                                          i32* status);
QZ_EXPORT void gxSetAccessoryGainSettings(tConfigHandle session, const char* configuration, const double* values,
                                          u32 count, i32* status);

/* The names of the programs that configure an accessory configuration, one for each of its connection points, or a
 * device, joined by '|'. */
QZ_EXPORT void gxGetAccessoryConfigurationGlyphNamesStringLength(tConfigHandle session, const char* configuration,
                                                                 u32* length, i32* status);
QZ_EXPORT void gxGetAccessoryConfigurationGlyphNames(tConfigHandle session, const char* configuration, char* names,
                                                     i32* status);
QZ_EXPORT void gxGetConfigurationGlyphNamesStringLength(tConfigHandle session, const char* device, u32* length,
                                                        i32* status);
QZ_EXPORT void gxGetConfigurationGlyphNames(tConfigHandle session, const char* device, char* names, i32* status);

/* ---- Objects and product classes ---- */

/* The class of any store object. */
QZ_EXPORT void gxGetObjectClass(tConfigHandle session, const char* object, char* classGuid, i32* status);
/* The product name of an object, or of a class when no object has that GUID. */
QZ_EXPORT void gxGetProductNameStringLength(tConfigHandle session, const char* object, u32* length, i32* status);
QZ_EXPORT void gxGetProductName(tConfigHandle session, const char* object, char* text, i32* status);
/* The device of that identifier; none gives kErrorUnknownDevice (-200220). */
QZ_EXPORT void gxGetDeviceGuidByDeviceIdentifier(tConfigHandle session, const char* identifier, char* device,
                                                 i32* status);
/* The accessory class of that product display name, without regard to case: the null GUID's text and no error for
 * none, the first and kErrorInconsistent (-223805) for several. */
QZ_EXPORT void gxGetAccessoryCLSIDFromProductDisplayName(tConfigHandle session, const char* displayName,
                                                         char* classGuid, i32* status);
/* The product class of that number: `found` is 1 and the class is written when exactly one class has it, else 0;
 * several give kErrorInconsistent (-223805). */
QZ_EXPORT void gxGetProductCLSIDFromProductNumber(tConfigHandle session, u32 productNumber, u32* found, char* classGuid,
                                                  i32* status);

/* ---- LYNT buses ----
 * A LYNT bus is a cable between boards. The bus database holds each cable's ID and line reservation state, which the
 * drivers read; the session's configuration lists the devices on it. Bus GUIDs are those of the database, except for
 * the two line reservation exports, which take the configuration's bus. A bus whose ID the database cannot give, and a
 * failure of the database, give its code. */

/* A new bus of the database, without an ID, as GUID text. The configuration's bus comes with its first device. */
QZ_EXPORT void gxCreateLYNTBus(tConfigHandle session, char* bus, i32* status);
/* The buses of the database as a GUID list: 40 bytes for each and 1, then the list. With an error in the status on
 * entry neither writes its output; a failure of the database gives the length 1, and the getter writes no list. */
QZ_EXPORT void gxGetConfiguredLYNTBusesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetConfiguredLYNTBuses(tConfigHandle session, char* list, i32* status);
/* The database's ID of the bus. A bus without one gives the length 0 and the empty text. */
QZ_EXPORT void gxGetLYNTBusIDStringLength(tConfigHandle session, const char* bus, u32* length, i32* status);
QZ_EXPORT void gxGetLYNTBusID(tConfigHandle session, const char* bus, char* text, i32* status);
/* Names the database's bus, as given. */
QZ_EXPORT void gxSetLYNTBusID(tConfigHandle session, const char* bus, const char* id, i32* status);
/* Of the configuration's bus and of its database bus. */
QZ_EXPORT void gxSetLYNTBusLineReservationState(tConfigHandle session, const char* storeBus, u32 state, i32* status);
QZ_EXPORT void gxGetLYNTBusLineReservationState(tConfigHandle session, const char* storeBus, u32* state, i32* status);
/* 1 when the device supports LYNT, with its support value: 1 joins a bus, 2 does not. Any code in the caller's status,
 * a warning too, gives 0 and writes nothing. */
QZ_EXPORT u32 gxDeviceSupportsLYNT(tConfigHandle session, const char* device, i32* support, i32* status);
/* Cables the device to the bus. The configuration's bus is made for the first device, with the database's line
 * reservation state, the device's phantom state as its simulation state, and the database's ID when that is free.
 * A device on a bus already: kErrorAlreadyOnBus (-223809); one that cannot join: kErrorCannotJoinBus (-223810); a
 * phantom and a real device on one bus: kErrorSimulationMismatch (-201205). */
QZ_EXPORT void gxAddDeviceToLYNTBus(tConfigHandle session, const char* bus, const char* device, i32* status);
/* Takes the device off the bus: kErrorNotFound (-223807) when it is not on it. The last device takes the
 * configuration's bus with it; the database's bus stays. */
QZ_EXPORT void gxRemoveDeviceFromLYNTBus(tConfigHandle session, const char* bus, const char* device, i32* status);
/* The devices on the bus as a GUID list pair. */
QZ_EXPORT void gxGetDevicesOnLYNTBusStringLength(tConfigHandle session, const char* bus, u32* length, i32* status);
QZ_EXPORT void gxGetDevicesOnLYNTBus(tConfigHandle session, const char* bus, char* list, i32* status);
/* The database bus of the device as GUID text; the empty text for a device on no bus. The buffer holds 37 bytes. */
QZ_EXPORT void gxGetLYNTBusFromDevice(tConfigHandle session, const char* device, char* bus, i32* status);

/* ---- Device states ----
 * Devices are GUID texts. */

/* Waits up to `timeout` milliseconds for the device's driver; one that did not load in time gives -50550. */
QZ_EXPORT void gxWaitForDeviceDriverToLoad(tConfigHandle session, const char* device, u32 timeout, i32* status);
/* Deletes the device, after the device loader has let it go, with its accessories and its place on a bus. */
QZ_EXPORT void gxDeleteDAQDeviceInstance(tConfigHandle session, const char* device, i32* status);
/* 1 for a networked device, else 0. */
QZ_EXPORT void gxIsNetworkDevice(tConfigHandle session, const char* device, u32* isNetworkDevice, i32* status);
/* The device's phantom states, 0 or 1. */
QZ_EXPORT void gxGetPhantomDeviceState(tConfigHandle session, const char* device, u32* state, i32* status);
QZ_EXPORT void gxGetTemporaryPhantomDeviceState(tConfigHandle session, const char* device, u32* state, i32* status);
/* The device that digitizes the device's signals, as GUID text (kGuidTextSize bytes): the device itself unless it is a
 * module. The null GUID's text with any error: kErrorWrongKind (-223813) for an object that is no device, and
 * kErrorUnsupported (-50150) for a module whose chassis or connector block digitizes for it. */
QZ_EXPORT void gxGetDigitizerForDevice(tConfigHandle session, const char* device, char* digitizer, i32* status);
/* 1 when the device's PPS ports can be tristated, else 0, also with an error and for a device without PPS ports. An
 * object that is no device: kErrorWrongKind (-223813). */
QZ_EXPORT void gxGetDeviceSupportsPPSTristate(tConfigHandle session, const char* device, u32* supported, i32* status);
/* The names of the device's PPS ports, joined by '|'; the empty text for a device without them. The length is the
 * byte count and 1. An object that is no device: kErrorWrongKind (-223813). */
QZ_EXPORT void gxGetPPSPortNamesStringLength(tConfigHandle session, const char* device, u32* length, i32* status);
QZ_EXPORT void gxGetPPSPortNames(tConfigHandle session, const char* device, char* names, i32* status);
/* 1 when the accessory, or the accessory class of that GUID when no object has it, supports TEDS; else 0, also with an
 * error. */
QZ_EXPORT void gxDoesAccessorySupportTEDS(tConfigHandle session, const char* accessory, u32* supported, i32* status);
/* Notes that the device's driver is no longer loaded. A device that is not there is passed over with no error. */
QZ_EXPORT void gxMarkDeviceDriverAsUnloaded(tConfigHandle session, const char* device, i32* status);

/* ---- Physical channels, ports and connectors ---- */

/* A device's physical channels that serve at least one of `count` usage types, as a '|' list of names that begin
 * with the identifier as given and '/': the length export writes the byte count of the list and 1, and the number of
 * terminal configuration values; the getter writes the list and, for each channel, its terminal configuration types
 * followed by -1. `terminalConfigurations` may be null when there are none. The plain form leaves out the internal
 * channels, the form including internal ones leaves out none, and the filtered form drops those of locality `filter`
 * (1 for the internal ones, of localities 1 and 2; -1 for none). An unknown identifier: kErrorUnknownDevice
 * (-200220). */
QZ_EXPORT void gxGetDevicePhysicalChannelsFromUsageTypeLength(tConfigHandle session, const char* identifier,
                                                              const i32* usageTypes, u32 count, u32* length,
                                                              u32* configurationCount, i32* status);
QZ_EXPORT void gxGetDevicePhysicalChannelsFromUsageType(tConfigHandle session, const char* identifier,
                                                        const i32* usageTypes, u32 count, char* channels,
                                                        i32* terminalConfigurations, i32* status);
QZ_EXPORT void gxGetFilteredDevicePhysicalChannelsFromUsageTypeLength(tConfigHandle session, const char* identifier,
                                                                      const i32* usageTypes, u32 count, i32 filter,
                                                                      u32* length, u32* configurationCount,
                                                                      i32* status);
QZ_EXPORT void gxGetFilteredDevicePhysicalChannelsFromUsageType(tConfigHandle session, const char* identifier,
                                                                const i32* usageTypes, u32 count, i32 filter,
                                                                char* channels, i32* terminalConfigurations,
                                                                i32* status);
QZ_EXPORT void gxGetDevicePhysicalChannelsIncludingInternalFromUsageTypeLength(tConfigHandle session,
                                                                               const char* identifier,
                                                                               const i32* usageTypes, u32 count,
                                                                               u32* length, u32* configurationCount,
                                                                               i32* status);
QZ_EXPORT void gxGetDevicePhysicalChannelsIncludingInternalFromUsageType(tConfigHandle session, const char* identifier,
                                                                         const i32* usageTypes, u32 count,
                                                                         char* channels, i32* terminalConfigurations,
                                                                         i32* status);
/* The lines of the digital port, found without regard to case, as a '|' list; a name that is no port gives itself.
 * The length is the list's byte count and 1. */
QZ_EXPORT void gxExpandPortPhysicalChannelStringLength(tConfigHandle session, const char* device, const char* port,
                                                       u32* length, i32* status);
QZ_EXPORT void gxExpandPortPhysicalChannel(tConfigHandle session, const char* device, const char* port, char* lines,
                                           i32* status);
/* The number of lines of the port; 1 for a name that is no port, and with an error. */
QZ_EXPORT void gxGetNumLinesInPort(tConfigHandle session, const char* device, const char* port, u32* lineCount,
                                   i32* status);
QZ_EXPORT void gxGetNumberOfPorts(tConfigHandle session, const char* device, u32* portCount, i32* status);
/* The device's digital configurability values, in two calls: their number, then the values. Both give 1 when the
 * device has them, else 0. The getter with a null `values` gives 0 and touches nothing, not even the status. */
QZ_EXPORT u32 gxGetDeviceDigitalConfigurabilityLength(tConfigHandle session, const char* device, u32* count,
                                                      i32* status);
QZ_EXPORT u32 gxGetDeviceDigitalConfigurability(tConfigHandle session, const char* device, i32* values, i32* status);
/* A device that does not list its connectors has one, whose name is the empty text. A connector beyond the last:
 * kErrorNoSuchConnector (-223829). The length is the name's byte count and 1. */
QZ_EXPORT void gxGetNumberOfDeviceConnectors(tConfigHandle session, const char* device, u32* connectorCount,
                                             i32* status);
QZ_EXPORT void gxGetDeviceConnectorNameStringLength(tConfigHandle session, const char* device, u32 connector,
                                                    u32* length, i32* status);
QZ_EXPORT void gxGetDeviceConnectorName(tConfigHandle session, const char* device, u32 connector, char* name,
                                        i32* status);

/* ---- Devices wired together ---- */

/* The given devices, a '|' list of GUID texts, then those wired to them, directly or through others, as a GUID list:
 * the length is 40 bytes for each and 1. The getter is told its buffer's size: one smaller than that gives
 * kErrorBufferTooSmall (-223806) and the empty text. */
QZ_EXPORT void gxGetHOLTConnectedDevicesStringLength(tConfigHandle session, const char* devices, u32* length,
                                                     i32* status);
QZ_EXPORT void gxGetHOLTConnectedDevices(tConfigHandle session, const char* devices, u32 bufferSize, char* list,
                                         i32* status);

/* ---- What the configuration tool shows of a device ---- */

/* The preferences of the device's test panel and assistant: the empty text for a device without them. The length is
 * the byte count and 1. */
QZ_EXPORT void gxGetTestPanelPreferencesStringLength(tConfigHandle session, const char* device, u32* length,
                                                     i32* status);
QZ_EXPORT void gxGetTestPanelPreferences(tConfigHandle session, const char* device, char* text, i32* status);
QZ_EXPORT void gxGetAssistantPreferencesStringLength(tConfigHandle session, const char* device, u32* length,
                                                     i32* status);
QZ_EXPORT void gxGetAssistantPreferences(tConfigHandle session, const char* device, char* text, i32* status);
/* The names of the programs that show the device's test panel, and its view, joined by '|': those that the device
 * keeps, else its class's. The length is the byte count and 1. */
QZ_EXPORT void gxGetTestPanelGlyphNamesStringLength(tConfigHandle session, const char* device, u32* length,
                                                    i32* status);
QZ_EXPORT void gxGetTestPanelGlyphNames(tConfigHandle session, const char* device, char* names, i32* status);
QZ_EXPORT void gxGetDeviceViewGlyphNamesStringLength(tConfigHandle session, const char* device, u32* length,
                                                     i32* status);
QZ_EXPORT void gxGetDeviceViewGlyphNames(tConfigHandle session, const char* device, char* names, i32* status);
/* The chassis and slot that a simulated device sits in: -1 and -1 for a device that is simulated in none. Both are left
 * as they were with an error. */
QZ_EXPORT void gxGetSimulatedPXIChassisAndSlot(tConfigHandle session, const char* device, i32* chassis, i32* slot,
                                               i32* status);

/* 1 when the driver API supports the device's class, else 0, also with an error. A class that no capability file
 * declares: kErrorUnknownClass (-201274). */
QZ_EXPORT void gxGetDeviceSupportedInZentriAPI(tConfigHandle session, const char* device, u32* supported, i32* status);
/* The page on which the device's attribute view opens, and 1 when the device monitor leaves the device out. Both give
 * 0 with an error, and an incoming error leaves the status as it came. */
QZ_EXPORT i32 gxGetAttributeViewPagePosition(tConfigHandle session, const char* device, i32* status);
QZ_EXPORT i32 gxGetDevMonSupressionAttribute(tConfigHandle session, const char* device, i32* status);

/* ---- Capabilities ---- */

/* The physical channels of every present device that the driver API supports that serve at least one of `count` usage
 * types, one token each, in three steps. gxQueryPhysicalChannelsGetVector parks the list and writes its token and the
 * number of channels; `usageTypes` may be null when `count` is 0, which finds none. The contents function redeems it
 * and writes one channel token for each channel into `channelTokens` (which may be null when there are none): each
 * stays valid, also after the session changes, until gxReleasePhysicalChannelHandle, and the channel functions below
 * read it. A token that cannot be issued is written as 0xCFFFFFFF, and after an error every further one as 0xBAADF00D.
 * A token is redeemed or released once: an unknown one, or one of another kind, gives kErrorUnknownToken (-50020) and
 * writes nothing. With an error in the status the first function writes the token 0xBAADF00D and parks nothing. */
QZ_EXPORT void gxQueryPhysicalChannelsGetVector(tConfigHandle session, const i32* usageTypes, u32 count, u32* token,
                                                u32* channelCount, i32* status);
QZ_EXPORT void gxQueryPhysicalChannelsGetVectorContents(tConfigHandle session, u32 token, u32* channelTokens,
                                                        i32* status);
/* A channel's locality (1 and 2 mark a device's internal channels), left as it was without a channel. */
QZ_EXPORT void gxGetPhysicalChannelGetLocality(tConfigHandle session, u32 channelToken, i32* locality, i32* status);
/* The channel's name within its device, such as "ai0"; the length is the byte count and 1. */
QZ_EXPORT void gxGetPhysicalChannelNameLength(tConfigHandle session, u32 channelToken, u32* length, i32* status);
QZ_EXPORT void gxGetPhysicalChannelNameString(tConfigHandle session, u32 channelToken, char* name, i32* status);
/* The number of the channel's terminal configuration types, then the types. */
QZ_EXPORT void gxGetPhysicalChannelNumberOfTerminalConfigurationTypes(tConfigHandle session, u32 channelToken,
                                                                      u32* count, i32* status);
QZ_EXPORT void gxGetPhysicalChannelTerminalConfigurationTypes(tConfigHandle session, u32 channelToken, i32* types,
                                                              i32* status);
/* The identifier of the channel's device as it is now; the length is the byte count and 1. */
QZ_EXPORT void gxGetPhysicalChannelGetDeviceStringLength(tConfigHandle session, u32 channelToken, u32* length,
                                                         i32* status);
QZ_EXPORT void gxGetPhysicalChannelGetDeviceString(tConfigHandle session, u32 channelToken, char* identifier,
                                                   i32* status);
/* Ends the channel token. */
QZ_EXPORT void gxReleasePhysicalChannelHandle(tConfigHandle session, u32 channelToken, i32* status);

/* The usage types that the channels of every present device that the driver API supports serve, in two steps as
 * above: the first parks them and writes the token and their number, the second redeems the token and writes them in
 * ascending order, each once. */
QZ_EXPORT void gxGetSystemSupportedUsageTypesVector(tConfigHandle session, u32* token, u32* count, i32* status);
QZ_EXPORT void gxGetSystemSupportedUsageTypesVectorContents(tConfigHandle session, u32 token, i32* usageTypes,
                                                            i32* status);

/* The device's input/output capabilities and its counters as text, each line closed by '\n'. Each capability gives
 * fourteen lines: its kind ("AI", "AO", "CIO", "DIO", "UNK" or "ERR"); "m,s", each 1 or 0, for whether a task may hold
 * several of its channels and the same channel twice; the programs that configure its channels and its tasks;
 * "start", then its start triggers' analog level, analog window, digital edge and digital pattern sources; "stop", then
 * its stop triggers' four lists. A list line holds each item followed by ','. Each counter gives seventeen lines: its
 * name, display name and width in decimal; its source, gate, output, arm start, pause, sample clock and filter
 * terminals as list lines; then its default source, gate, output, arm start, pause, sample clock and filter. A device
 * without capabilities or counters gives the empty text. The length is the byte count and 1. A device that is not
 * there: kErrorObjectMissing (-50401). */
QZ_EXPORT void gxGetDeviceCapabilitiesLength(tConfigHandle session, const char* device, u32* length, i32* status);
QZ_EXPORT void gxGetDeviceCapabilitiesString(tConfigHandle session, const char* device, char* text, i32* status);
QZ_EXPORT void gxGetDeviceCounterCapabilitiesLength(tConfigHandle session, const char* device, u32* length,
                                                    i32* status);
QZ_EXPORT void gxGetDeviceCounterCapabilitiesString(tConfigHandle session, const char* device, char* text, i32* status);

/* ---- ZEB connector blocks ----
 * A connector block is named by the GUID text of its configuration, and holds one object per slot, slot 0 first: a
 * module, or a placeholder of an empty slot. Slots are numbered from 0. A slot offers kinds of module and a module
 * needs one (see tZEBModuleSlotType in the class interface); it fits a slot that offers its kind. Each function works
 * in the session's current storage; what it changes is kept when the session saves. GUID lists here count 39 bytes for
 * each GUID and 1 in their length; the getter writes 37 for each. Results are written also beside an error: a GUID
 * as the function found it, the null GUID's text when it found none. */

/* A new connector block of the carrier class, with a placeholder in each slot; an offline one is a phantom, and so is
 * everything put into it. `configuration` receives kGuidTextSize bytes. */
QZ_EXPORT void gxCreateZEBConnectorBlock(tConfigHandle session, const char* carrierClass, char* configuration,
                                         i32* status);
QZ_EXPORT void gxCreateOfflineZEBConnectorBlock(tConfigHandle session, const char* carrierClass, char* configuration,
                                                i32* status);
/* Deletes the connector block with its carrier, its modules, its placeholders and a placeholder digitizer; a device
 * that digitizes it stays. Anything that is no connector block: kErrorNotFound (-223807), in place of a warning that
 * the status held. */
QZ_EXPORT void gxRemoveZEBConnectorBlock(tConfigHandle session, const char* configuration, i32* status);
/* Every connector block, in order of creation. */
QZ_EXPORT void gxGetSavedZEBConnectorBlocksStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetSavedZEBConnectorBlocks(tConfigHandle session, char* configurations, i32* status);

/* The carrier and module classes that have a product number, as GUID lists. */
QZ_EXPORT void gxGetZEBConnectorBlockTypesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetZEBConnectorBlockTypes(tConfigHandle session, char* classes, i32* status);
QZ_EXPORT void gxGetZEBModuleTypesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetZEBModuleTypes(tConfigHandle session, char* classes, i32* status);
/* The display names of the carrier classes, joined by '|'. */
QZ_EXPORT void gxGetZEBCarrierNamesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetZEBCarrierNames(tConfigHandle session, char* names, i32* status);
/* The first carrier or module class of that display name, without regard to case; the null GUID's text for none. */
QZ_EXPORT void gxGetZEBCarrierClassGUIDFromDisplayName(tConfigHandle session, const char* name, char* carrierClass,
                                                       i32* status);
QZ_EXPORT void gxGetZEBModuleCLSIDFromProductDisplayName(tConfigHandle session, const char* name, char* moduleClass,
                                                         i32* status);

/* The carrier's product type name, such as "ZEB-C17", and its product instance. */
QZ_EXPORT void gxGetZEBConnectorBlockTypeNameStringLength(tConfigHandle session, const char* configuration, u32* length,
                                                          i32* status);
QZ_EXPORT void gxGetZEBConnectorBlockTypeName(tConfigHandle session, const char* configuration, char* name,
                                              i32* status);
QZ_EXPORT void gxGetConnectorBlockGUIDFromConfig(tConfigHandle session, const char* configuration, char* carrier,
                                                 i32* status);
/* The connector block that holds the module; the null GUID's text, and no error, for none. */
QZ_EXPORT void gxGetConnectorBlockConfigGUIDFromZEBModule(tConfigHandle session, const char* module,
                                                          char* configuration, i32* status);
/* The carrier model's number of slots. */
QZ_EXPORT void gxGetZEBCarrierNumSlots(tConfigHandle session, const char* configuration, u32* count, i32* status);

/* The device that digitizes the connector block. Setting the empty text sets a new placeholder that stands for none.
 * Getting writes the empty text while nothing is set, else the GUID text of what is set, a placeholder's included. */
QZ_EXPORT void gxSetZEBConnectorBlockDigitizer(tConfigHandle session, const char* configuration, const char* device,
                                               i32* status);
QZ_EXPORT void gxGetZEBConnectorBlockDigitizer(tConfigHandle session, const char* configuration, char* device,
                                               i32* status);
/* The devices that can digitize a connector block. */
QZ_EXPORT void gxGetDAQDevicesThatCanDigitizeZEBStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetDAQDevicesThatCanDigitizeZEB(tConfigHandle session, char* devices, i32* status);

/* The connector block's ID, unique among connector blocks and taken as given. Setting it also names the connector
 * block: the type name, ": " and the ID in double quotes. An ID that a connector block has, this one included:
 * kErrorNameTaken (-223808); anything that is no connector block: kErrorNotFound (-223807). Both replace a warning
 * that the status held. */
QZ_EXPORT void gxGetZEBConnectorBlockIDStringLength(tConfigHandle session, const char* configuration, u32* length,
                                                    i32* status);
QZ_EXPORT void gxGetZEBConnectorBlockID(tConfigHandle session, const char* configuration, char* id, i32* status);
QZ_EXPORT void gxSetZEBConnectorBlockID(tConfigHandle session, const char* configuration, const char* id, i32* status);

/* Values kept as given. A configuration that cannot be opened gives kErrorInconsistent (-223805) for the number. */
QZ_EXPORT void gxGetZEBCarrierType(tConfigHandle session, const char* configuration, i32* type, i32* status);
QZ_EXPORT void gxSetZEBCarrierType(tConfigHandle session, const char* configuration, i32 type, i32* status);
QZ_EXPORT void gxGetZEBCarrierDigitizerConnectorNumber(tConfigHandle session, const char* configuration, u32* number,
                                                       i32* status);
QZ_EXPORT void gxSetZEBCarrierDigitizerConnectorNumber(tConfigHandle session, const char* configuration, u32 number,
                                                       i32* status);

/* A new module of the class in the slot, in place of what was there, which is deleted; `module` receives
 * kGuidTextSize bytes. A slot beyond the last: kErrorNoSuchSlot (-223815); a module that does not fit:
 * kErrorModuleDoesNotFit (-223818); either changes nothing. */
QZ_EXPORT void gxAddZEBModule(tConfigHandle session, const char* configuration, const char* moduleClass, char* module,
                              u32 slot, i32* status);
/* Puts a placeholder, named by the slot's number from 1, in place of the module in the slot. An empty slot stays. */
QZ_EXPORT void gxRemoveZEBModule(tConfigHandle session, const char* configuration, u32 slot, i32* status);
/* The object in the slot, a placeholder's for an empty one; the empty text and kErrorNoSuchSlot (-223815) for a slot
 * beyond the last. */
QZ_EXPORT void gxGetZEBModuleGUID(tConfigHandle session, const char* configuration, u32 slot, char* object,
                                  i32* status);
/* The slot of the module; kErrorNotFound (-223807) when it is not in the connector block. */
QZ_EXPORT void gxGetZEBModuleSlot(tConfigHandle session, const char* configuration, const char* module, u32* slot,
                                  i32* status);

/* The module classes that fit a kind of slot: those of that kind, then, for analog input and output and counters,
 * the feed-through modules. */
QZ_EXPORT void gxGetAIZEBModulesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetAIZEBModules(tConfigHandle session, char* classes, i32* status);
QZ_EXPORT void gxGetAOZEBModulesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetAOZEBModules(tConfigHandle session, char* classes, i32* status);
QZ_EXPORT void gxGetDIOZEBModulesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetDIOZEBModules(tConfigHandle session, char* classes, i32* status);
QZ_EXPORT void gxGetCTRZEBModulesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetCTRZEBModules(tConfigHandle session, char* classes, i32* status);
QZ_EXPORT void gxGetPowerZEBModulesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetPowerZEBModules(tConfigHandle session, char* classes, i32* status);
QZ_EXPORT void gxGetFeedThroughZEBModulesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetFeedThroughZEBModules(tConfigHandle session, char* classes, i32* status);

/* 1 in `overloaded` when the modules draw more than the power supply in the power slot supplies, else 0; an empty
 * power slot is overloaded. A slot that is no power slot: kErrorNoSuchSlot (-223815); a module there that is no power
 * supply: kErrorWrongKind (-223813). */
QZ_EXPORT void gxCheckZEBPS9PowerOverload(tConfigHandle session, const char* configuration, u32 slot, u32* overloaded,
                                          i32* status);
/* 1 in `valid` when the module in the upper slot (8 to 15) and the one eight below form a valid pair of stages, else
 * 0, also with an error: kErrorNoSuchSlot (-223815) for another slot, kErrorNoFirstStage (-223823) for a second stage
 * without a first stage below, kErrorSingleStageInUpperSlot (-223822) for a single stage in an upper slot. */
QZ_EXPORT void gxVerifyZEBDualStage(tConfigHandle session, const char* configuration, u32 slot, u32* valid,
                                    i32* status);
/* 1 when the module is the ZEB-PS9 power supply, else 0. */
QZ_EXPORT void gxIsZEBPS9Module(tConfigHandle session, const char* module, u32* is, i32* status);
/* The analog-input stages of a module class: 1 single stage, 2 second stage, 4 first stage. */
QZ_EXPORT void gxGetZEBModuleAISupportCapabilities(tConfigHandle session, const char* moduleClass, u32* bits,
                                                   i32* status);

/* ---- KVOR compact chassis ----
 * A compact chassis is named by the GUID text of its product instance, and holds one object per slot, slot 0 first: a
 * module, or a placeholder of an empty slot. Slots are numbered from 0. Each function works in the session's current
 * storage; what it changes is kept when the session saves. GUID lists here count 39 bytes for each GUID and 1 in their
 * length; the getter writes 37 for each. A GUID result receives kGuidTextSize bytes. */

/* A new chassis of the class with a placeholder in each slot; an offline one is a phantom, and so is everything put
 * into it. Writes the null GUID's text when none was made. */
QZ_EXPORT void gxCreateKVORChassis(tConfigHandle session, const char* chassisClass, u32 offline, char* chassis,
                                   i32* status);
/* Deletes the chassis with its modules and placeholders, and takes an offline chassis's node out of the device tree.
 * Anything that is no compact chassis: kErrorNotFound (-223807), in place of a warning that the status held. */
QZ_EXPORT void gxRemoveKVORChassis(tConfigHandle session, const char* chassis, i32* status);
/* Every compact chassis, in order of creation. */
QZ_EXPORT void gxGetSavedKVORChassisStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetSavedKVORChassis(tConfigHandle session, char* chassis, i32* status);
/* The chassis model's number of slots. */
QZ_EXPORT void gxGetKVORChassisNumSlots(tConfigHandle session, const char* chassis, u32* count, i32* status);

/* The chassis and module classes that have a product number, as GUID lists. */
QZ_EXPORT void gxGetInstalledKVORChassisCLSIDsStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetInstalledKVORChassisCLSIDs(tConfigHandle session, char* classes, i32* status);
QZ_EXPORT void gxGetInstalledKVORModuleCLSIDsStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetInstalledKVORModuleCLSIDs(tConfigHandle session, char* classes, i32* status);
/* The last module class of that display name, without regard to case; the null GUID's text for none. */
QZ_EXPORT void gxGetKVORModuleCLSIDFromProductDisplayName(tConfigHandle session, const char* name, char* moduleClass,
                                                          i32* status);

/* A new module of the class in the slot, in place of what was there, which is deleted with what it owns; a placeholder
 * in place of the module in the slot, an empty slot staying as it is. A slot beyond the last: kErrorNoSuchSlot
 * (-223815). */
QZ_EXPORT void gxAddKVORModule(tConfigHandle session, const char* chassis, const char* moduleClass, u32 slot,
                               char* module, i32* status);
QZ_EXPORT void gxRemoveKVORModule(tConfigHandle session, const char* chassis, u32 slot, i32* status);
/* The object in the slot, a placeholder's for an empty one; the empty text when there is none. */
QZ_EXPORT void gxGetKVORModuleGUID(tConfigHandle session, const char* chassis, u32 slot, char* module, i32* status);
/* The slot of the module, from 0: the one that it records, else its place in the chassis's slot list; kErrorNotFound
 * (-223807) for a module that records none and is not in the chassis. */
QZ_EXPORT void gxGetKVORModuleSlot(tConfigHandle session, const char* chassis, const char* module, u32* slot,
                                   i32* status);
/* The chassis of the module; kErrorInconsistent (-223805) for an object that cannot be opened or has not exactly one
 * parent. */
QZ_EXPORT void gxGetKVORChassisGUIDFromKVORModule(tConfigHandle session, const char* module, char* chassis,
                                                  i32* status);

/* The device-tree node of a simulated chassis of the class, or of a module of the class in the slot below the chassis
 * node of that handle; `handle` receives the new node's handle. A session whose current storage is not this
 * computer's own configuration: kErrorNotApplicable (-50256). */
QZ_EXPORT void gxCreateAndInsertKVORChassisBEXDevObject(tConfigHandle session, const char* chassisClass, u32 simulated,
                                                        u32* handle, i32* status);
QZ_EXPORT void gxCreateAndInsertKVORModuleBEXDevObject(tConfigHandle session, const char* moduleClass, u32 slot,
                                                       u32 chassisHandle, u32* handle, i32* status);
/* Takes the device's node out of the tree, a simulated one while the device loader is not busy. A device without a
 * node is nothing to do. */
QZ_EXPORT void gxRemoveBEXDeviceObject(tConfigHandle session, const char* device, i32* status);

/* ---- Scales ---- */

/* The custom scales that the process sees, as a GUID list in order of creation: the saved ones and its own temporary
 * ones; with `includeListed` nonzero also the listed scales after them. The length is 40 bytes for each scale and 1. */
QZ_EXPORT void gxGetAllScalesStringLength(tConfigHandle session, u32 includeListed, u32* length, i32* status);
QZ_EXPORT void gxGetAllScales(tConfigHandle session, u32 includeListed, char* list, i32* status);

/* The scale's name: the one it is being edited under, else the stored one. No scale with the GUID, also for the empty
 * text: kErrorObjectMissing (-50401). */
QZ_EXPORT void gxGetScaleNameStringLength(tConfigHandle session, const char* scale, u32* length, i32* status);
QZ_EXPORT void gxGetScaleName(tConfigHandle session, const char* scale, char* text, i32* status);

/* ---- Sensor carriers and sensors with data sheets (TEDS) ----
 * A sensor carrier is named by the GUID text of its configuration, a sensor record by its own, a device by its name,
 * and a physical channel by its text: the device, a slash and the channel ("Dev1/ai0"). Lengths of GUID lists count
 * 40 bytes for each GUID and 1, those of the controller and digitizer device lists 39. A configuration that cannot be
 * found gives kErrorNotFound (-223807), which replaces a warning that was in the status. */

/* The carrier models that have a product number, and the configurations of the carriers, in order of creation. */
QZ_EXPORT void gxGetTEDSCarrierTypesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetTEDSCarrierTypes(tConfigHandle session, char* list, i32* status);
QZ_EXPORT void gxGetSavedTEDSCarriersStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetSavedTEDSCarriers(tConfigHandle session, char* list, i32* status);

/* A carrier of the model, with its configuration's GUID text, the null GUID's when none was made. The offline one's
 * product is a phantom. */
QZ_EXPORT void gxCreateTEDSCarrierConfiguration(tConfigHandle session, const char* model, char* configuration,
                                                i32* status);
QZ_EXPORT void gxCreateOfflineTEDSCarrierConfiguration(tConfigHandle session, const char* model, char* configuration,
                                                       i32* status);
/* Erases the sensor records on the carrier, then deletes it. An object that is no carrier configuration:
 * kErrorNotFound, and nothing is deleted. */
QZ_EXPORT void gxDeleteTEDSCarrierConfiguration(tConfigHandle session, const char* configuration, i32* status);

/* The first carrier model of that display name, without regard to case; the null GUID's text when none has it. And
 * the display names of all carrier models, joined by '|'. */
QZ_EXPORT void gxGetTEDSInterfaceClassGUIDFromDisplayName(tConfigHandle session, const char* displayName, char* model,
                                                          i32* status);
QZ_EXPORT void gxGetTEDSInterfaceNamesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetTEDSInterfaceNames(tConfigHandle session, char* list, i32* status);

/* The DAQ device that drives the carrier. The empty text, or the null GUID, is none; the getter writes the empty text
 * for none. */
QZ_EXPORT void gxSetTEDSCarrierCommunicator(tConfigHandle session, const char* configuration, const char* communicator,
                                            i32* status);
QZ_EXPORT void gxGetTEDSCarrierCommunicator(tConfigHandle session, const char* configuration, char* communicator,
                                            i32* status);
/* The carrier's communicator, name and number on it. Another carrier or VELD chassis of the name, without regard to
 * case: kErrorNameTaken (-223808); of the number on the same communicator: kErrorAddressTaken (-223809); then nothing
 * is written. The getter writes the null GUID's text for no communicator; `name` must hold the name and its NUL. */
QZ_EXPORT void gxSetTEDSCarrierParameters(tConfigHandle session, const char* configuration, const char* communicator,
                                          const char* name, u32 number, i32* status);
QZ_EXPORT void gxGetTEDSCarrierParameters(tConfigHandle session, const char* configuration, char* communicator,
                                          char* name, u32* number, i32* status);
QZ_EXPORT void gxGetTEDSCarrierNumChans(tConfigHandle session, const char* configuration, u32* channels, i32* status);
/* The connector of the digitizer that the carrier is cabled to, as given. */
QZ_EXPORT void gxSetTEDSCarrierDigitizerConnectorNumber(tConfigHandle session, const char* configuration, u32 connector,
                                                        i32* status);
QZ_EXPORT void gxGetTEDSCarrierDigitizerConnectorNumber(tConfigHandle session, const char* configuration,
                                                        u32* connector, i32* status);
/* The product of a sensor carrier or connector block configuration; the empty text when it has none. */
QZ_EXPORT void gxGetTEDSCarrierFromCarrierConfiguration(tConfigHandle session, const char* configuration, char* carrier,
                                                        i32* status);
/* Has the carrier's device-tree node made below that of its communicator, once the session's changes are saved. It
 * does not wait for it. */
QZ_EXPORT void gxCreateTEDSCarrierBexObjects(tConfigHandle session, const char* configuration, i32* status);

/* The record of the physical channel, made when there is none, on that channel of the carrier (a carrier or connector
 * block configuration; any other object links the record to its device, and the empty text keeps the link that it
 * has). An unknown device: kErrorUnknownDevice (-200220). */
QZ_EXPORT void gxAddTEDSSensorInfo(tConfigHandle session, const char* carrier, const char* physicalChannel,
                                   u32 carrierChannel, char* sensor, i32* status);
/* Deletes the channel's records. The explorer's erase keeps a record on a carrier, without its bit stream. */
QZ_EXPORT void gxEraseTEDSSensorInfo(tConfigHandle session, const char* physicalChannel, i32* status);
QZ_EXPORT void gxEraseTEDSSensorInfoFromPandrel(tConfigHandle session, const char* physicalChannel, i32* status);
/* The records of the device of that name, with case. */
QZ_EXPORT void gxGetTEDSSensorInfoObjectsForDeviceStringLength(tConfigHandle session, const char* device, u32* length,
                                                               i32* status);
QZ_EXPORT void gxGetTEDSSensorInfoObjectsForDevice(tConfigHandle session, const char* device, char* list, i32* status);
/* The physical channel whose record is on that channel of the carrier; the empty text when none is. */
QZ_EXPORT void gxGetConnectedTEDSPhysicalChannelStringLength(tConfigHandle session, const char* configuration,
                                                             u32 carrierChannel, u32* length, i32* status);
QZ_EXPORT void gxGetConnectedTEDSPhysicalChannel(tConfigHandle session, const char* configuration, u32 carrierChannel,
                                                 char* text, i32* status);
/* The physical channels that have records, joined by '|'. */
QZ_EXPORT void gxGetMappedPhysicalChannelsStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetMappedPhysicalChannels(tConfigHandle session, char* list, i32* status);
/* The carrier product of the channel's record, the empty text when it has none. The fourth argument is not used. */
QZ_EXPORT void gxGetTEDSCarrierAndChannelFromPhysicalChannel(tConfigHandle session, const char* physicalChannel,
                                                             char* carrier, u32 unused, i32* status);
/* The record's physical channel; `text` must hold it and its NUL. */
QZ_EXPORT void gxGetTEDSPhysicalChannelFromGUID(tConfigHandle session, const char* sensor, char* text, i32* status);
/* Moves the records of a device that was renamed to its new name, keeping the rest of each channel. */
QZ_EXPORT void gxUpdateTEDSSensorInfoObjectPhysicalChannel(tConfigHandle session, const char* oldDevice,
                                                           const char* newDevice, i32* status);
/* Links the channel's record to the object as it is; the empty text empties the link. No record: kErrorNotFound. */
QZ_EXPORT void gxSetTEDSSensorInfoTEDSCarrier(tConfigHandle session, const char* physicalChannel, const char* carrier,
                                              i32* status);

/* The data sheet of the channel's sensor: its bytes, and a value that is kept with them. Length 0 makes the stored
 * bytes absent. No record: kErrorNoSensorRecord (-223828). The getters give 0 bytes, leave the value and write
 * nothing when no bit stream is present. */
QZ_EXPORT void gxSetTEDSBitstream(tConfigHandle session, const char* physicalChannel, u32 length, u32 value,
                                  const u8* bytes, i32* status);
QZ_EXPORT void gxGetTEDSBitstreamLength(tConfigHandle session, const char* physicalChannel, u32* value, u32* length,
                                        i32* status);
QZ_EXPORT void gxGetTEDSBitstream(tConfigHandle session, const char* physicalChannel, u32* value, u8* bytes,
                                  i32* status);
/* The template IDs of the stored bit stream, in order. A malformed stream: kErrorMalformedTEDS (-200753). */
QZ_EXPORT void gxGetTEDSTemplateIDsFromPhysicalChannelLength(tConfigHandle session, const char* physicalChannel,
                                                             u32* count, i32* status);
QZ_EXPORT void gxGetTEDSTemplateIDsFromPhysicalChannel(tConfigHandle session, const char* physicalChannel, u32* ids,
                                                       i32* status);
/* Names the record after the kind of sensor that its bit stream describes, else "TEDS Capable Sensor". */
QZ_EXPORT void gxSetTEDSSensorDisplayName(tConfigHandle session, const char* physicalChannel, i32* status);

/* What the TEDS capability of a device or of its connector says: whether it can control TEDS sensors, and whether it
 * can acquire from them; and the devices that can. */
QZ_EXPORT void gxCanDaqDeviceConnectorControlTEDS(tConfigHandle session, const char* device, u32 connector,
                                                  u32* canControl, i32* status);
QZ_EXPORT u32 gxGetCanDaqDeviceDigitizeTEDS(tConfigHandle session, const char* device, i32* status);
QZ_EXPORT void gxGetTEDSControllerDaqDevicesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetTEDSControllerDaqDevices(tConfigHandle session, char* list, i32* status);
QZ_EXPORT void gxGetTEDSDigitizerDaqDevicesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetTEDSDigitizerDaqDevices(tConfigHandle session, char* list, i32* status);

/* ---- Switches ----
 * A switch is named by its GUID text. What the switch holds, its driver keeps in the switch's store objects, in the
 * session's current storage. Each function below gives, besides its own codes: kErrorNoStorage (-223806) for a session
 * without a storage, kErrorNotASwitch (-200069) for an object that is no switch, kErrorObjectMissing (-50401) for a
 * GUID that names nothing, and kErrorNotFound (-223807) for a topology index or name that the switch lacks, which
 * changes nothing. Topologies are numbered from 0 in the order of gxGetAllTopologies. Lists of names are joined by
 * '|'; the empty list is the empty text. A list length counts the NUL and is written only when the function
 * succeeds; the length, the wire mode and dimensions and the property values are 0 otherwise, also for an unknown
 * handle. */

/* 1 when the object is a switch; 0, with no error, for an object that is no switch. */
QZ_EXPORT u32 gxIsValidSwitchGUID(tConfigHandle session, const char* device, i32* status);

/* The topology that the switch starts in; 0 on failure. Setting it by name ignores case. */
QZ_EXPORT u32 gxGetDefaultTopologyIndex(tConfigHandle session, const char* device, i32* status);
QZ_EXPORT void gxSetDefaultTopologyIndex(tConfigHandle session, const char* device, u32 index, i32* status);
QZ_EXPORT void gxSetDefaultTopology(tConfigHandle session, const char* device, const char* topology, i32* status);

/* Whether the switch joins its analog bus while it scans. Without an analog bus the flag and the answer are 0, and
 * setting does nothing. */
QZ_EXPORT void gxSetAutoConnectAnalogBusWhenScanning(tConfigHandle session, const char* device, u32 value, i32* status);
QZ_EXPORT u32 gxGetAutoConnectAnalogBusWhenScanning(tConfigHandle session, const char* device, u32* hasAnalogBus,
                                                    i32* status);

/* The names of the switch's topologies. */
QZ_EXPORT void gxGetAllTopologiesStringLength(tConfigHandle session, const char* device, u32* length, i32* status);
QZ_EXPORT void gxGetAllTopologies(tConfigHandle session, const char* device, char* list, i32* status);

/* The channels of a topology. */
QZ_EXPORT void gxGetTopologyAccessoryAdditionalReservedForRoutingChannelsStringLength(tConfigHandle session,
                                                                                      const char* device, u32 topology,
                                                                                      u32* length, i32* status);
QZ_EXPORT void gxGetTopologyAccessoryAdditionalReservedForRoutingChannels(tConfigHandle session, const char* device,
                                                                          u32 topology, char* list, i32* status);
QZ_EXPORT void gxGetTopologyAccessoryDestinationChannelStringLength(tConfigHandle session, const char* device,
                                                                    u32 topology, u32* length, i32* status);
QZ_EXPORT void gxGetTopologyAccessoryDestinationChannel(tConfigHandle session, const char* device, u32 topology,
                                                        char* text, i32* status);
QZ_EXPORT void gxGetTopologySourceChannelsStringLength(tConfigHandle session, const char* device, u32 topology,
                                                       u32* length, i32* status);
QZ_EXPORT void gxGetTopologySourceChannels(tConfigHandle session, const char* device, u32 topology, char* list,
                                           i32* status);
QZ_EXPORT void gxGetTopologyReservedForRoutingChannelsStringLength(tConfigHandle session, const char* device,
                                                                   u32 topology, u32* length, i32* status);
QZ_EXPORT void gxGetTopologyReservedForRoutingChannels(tConfigHandle session, const char* device, u32 topology,
                                                       char* list, i32* status);
QZ_EXPORT void gxGetTopologyLoadChannelsStringLength(tConfigHandle session, const char* device, u32 topology,
                                                     u32* length, i32* status);
QZ_EXPORT void gxGetTopologyLoadChannels(tConfigHandle session, const char* device, u32 topology, char* list,
                                         i32* status);

/* Replace a topology's channels with the items of a '|' list; empty items are dropped. */
QZ_EXPORT void gxSetTopologySourceChannels(tConfigHandle session, const char* device, u32 topology, const char* list,
                                           i32* status);
QZ_EXPORT void gxSetTopologyReservedForRoutingChannels(tConfigHandle session, const char* device, u32 topology,
                                                       const char* list, i32* status);
QZ_EXPORT void gxSetTopologyLoadChannels(tConfigHandle session, const char* device, u32 topology, const char* list,
                                         i32* status);

/* How a topology is wired. */
QZ_EXPORT void gxGetTopologyWireMode(tConfigHandle session, const char* device, u32 topology, u32* mode, i32* status);
QZ_EXPORT void gxGetTopologyWireDimensions(tConfigHandle session, const char* device, u32 topology, u32* first,
                                           u32* second, i32* status);

/* The topologies that a terminal block of that class, as GUID text, can be wired for. */
QZ_EXPORT void gxGetValidTopologiesForTerminalBlockStringLength(tConfigHandle session, const char* device,
                                                                const char* terminalBlockClass, u32* length,
                                                                i32* status);
QZ_EXPORT void gxGetValidTopologiesForTerminalBlock(tConfigHandle session, const char* device,
                                                    const char* terminalBlockClass, char* list, i32* status);

/* Properties of the switch's capabilities, by identifier. One that the switch lacks: kErrorUnsupported (-50150). */
QZ_EXPORT void gxGetU32SwitchCapabilityProperty(tConfigHandle session, const char* device, u32 property, u32* value,
                                                i32* status);
QZ_EXPORT void gxSetU32SwitchCapabilityProperty(tConfigHandle session, const char* device, u32 property, u32 value,
                                                i32* status);
QZ_EXPORT void gxGetF64SwitchCapabilityProperty(tConfigHandle session, const char* device, u32 property, f64* value,
                                                i32* status);
QZ_EXPORT void gxSetF64SwitchCapabilityProperty(tConfigHandle session, const char* device, u32 property, f64 value,
                                                i32* status);

/* ---- VELD chassis ----
 *
 * A VELD chassis is a chassis configuration: its chassis product, an address from 0 to 31, an ID such as "VD1", the DAQ
 * device that drives it (its communicator) and, for each slot counted from 0, a module or a placeholder, a digitizer,
 * a cabled device, a digitization mode, a daisy-chain index and a cabled channel offset. The GUID lists of this
 * section count 39 bytes for each GUID in their lengths. A slot beyond the last gives kErrorNoSuchSlot (-223815); an
 * object that is no chassis configuration, where one is needed, kErrorNotFound (-223807). */

/* The names of the chassis and module models, sorted, as '|' lists; the class of a model by its name (unknown:
 * kErrorNotFound (-223807)), or of the module or terminal-block model that a chassis reports by its ID (unknown:
 * kErrorWrongKind (-223813), kErrorNoSuchTerminalBlock (-223814)), as GUID text. */
QZ_EXPORT void gxGetVELDChassisTypesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetVELDChassisTypes(tConfigHandle session, char* list, i32* status);
QZ_EXPORT void gxGetVELDModuleTypesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetVELDModuleTypes(tConfigHandle session, char* list, i32* status);
QZ_EXPORT void gxGetVELDChassisCLSID(tConfigHandle session, const char* modelName, char* classGuid, i32* status);
QZ_EXPORT void gxGetVELDModuleCLSID(tConfigHandle session, const char* modelName, char* classGuid, i32* status);
QZ_EXPORT void gxGetModuleCLSIDFromModuleID(tConfigHandle session, u32 moduleID, char* classGuid, i32* status);
QZ_EXPORT void gxGetTerminalBlockCLSIDFromTerminalBlockID(tConfigHandle session, u32 terminalBlockID, char* classGuid,
                                                          i32* status);

/* The saved chassis, and the DAQ devices that can control or digitize a chassis, as GUID lists. */
QZ_EXPORT void gxGetSavedVELDChassisStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetSavedVELDChassis(tConfigHandle session, char* list, i32* status);
QZ_EXPORT void gxGetVELDControllerDaqDevicesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetVELDControllerDaqDevices(tConfigHandle session, char* list, i32* status);
QZ_EXPORT void gxGetVELDDigitizerDaqDevicesStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetVELDDigitizerDaqDevices(tConfigHandle session, char* list, i32* status);

/* A new chassis of the model class, with a placeholder in each slot and the next free ID; offline, it and the modules
 * and placeholders made for it are phantoms. Removing one deletes its product, modules and placeholders; the devices
 * that it names stay. */
QZ_EXPORT void gxCreateChassis(tConfigHandle session, const char* chassisClass, char* configuration, i32* status);
QZ_EXPORT void gxCreateOfflineChassis(tConfigHandle session, const char* chassisClass, char* configuration,
                                      i32* status);
QZ_EXPORT void gxRemoveChassis(tConfigHandle session, const char* configuration, i32* status);

/* Address, ID and communicator ("" for none, and the communicator out is "" when there is none). An address of 32 or
 * more: kErrorAddressOutOfRange (-223833); an ID that another chassis or sensor carrier holds, without regard to case:
 * kErrorNameTaken (-223808); the communicator and address of another: kErrorAddressTaken (-223809). `chassisID` needs
 * the size that gxGetChassisIDStringLength gives. */
QZ_EXPORT void gxSetChassisParameters(tConfigHandle session, const char* configuration, u32 address,
                                      const char* chassisID, const char* communicator, i32* status);
QZ_EXPORT void gxGetChassisParameters(tConfigHandle session, const char* configuration, u32* address, char* chassisID,
                                      char* communicator, i32* status);
QZ_EXPORT void gxGetChassisIDStringLength(tConfigHandle session, const char* configuration, u32* length, i32* status);
QZ_EXPORT void gxGetChassisID(tConfigHandle session, const char* configuration, char* text, i32* status);
QZ_EXPORT void gxGetVELDChassisTypeNameStringLength(tConfigHandle session, const char* configuration, u32* length,
                                                    i32* status);
QZ_EXPORT void gxGetVELDChassisTypeName(tConfigHandle session, const char* configuration, char* text, i32* status);
QZ_EXPORT void gxSetChassisCommunicator(tConfigHandle session, const char* configuration, const char* device,
                                        i32* status);
QZ_EXPORT void gxGetChassisCommunicator(tConfigHandle session, const char* configuration, char* device, i32* status);
QZ_EXPORT void gxSetVELDCommMode(tConfigHandle session, const char* configuration, i32 mode, i32* status);
QZ_EXPORT void gxGetVELDCommMode(tConfigHandle session, const char* configuration, i32* mode, i32* status);

/* Whether a chassis, or a chassis model by name, is based on PXI: the value that its product or model stores, non-zero
 * for PXI; 0 with an error. */
QZ_EXPORT void gxIsPXIChassis(tConfigHandle session, const char* configuration, u32* isPXI, i32* status);
QZ_EXPORT void gxIsPXIChassisProduct(tConfigHandle session, const char* modelName, u32* isPXI, i32* status);
QZ_EXPORT void gxIsOfflineVELDChassis(tConfigHandle session, const char* configuration, u32* result, i32* status);

/* A chassis's product (none: kErrorNotFound (-223807)), and the chassis of a product, module or ID. No chassis for a
 * product or module leaves the null GUID's text, and no code; by ID none gives kErrorUnknownDevice (-200220), several
 * the null GUID's text and kErrorDuplicateChassisID (-223819). */
QZ_EXPORT void gxGetChassisGUIDFromChassisConfiguration(tConfigHandle session, const char* configuration, char* chassis,
                                                        i32* status);
QZ_EXPORT void gxGetChassisConfigurationGUIDFromChassis(tConfigHandle session, const char* chassis, char* configuration,
                                                        i32* status);
QZ_EXPORT void gxGetChassisConfigurationGUIDFromModule(tConfigHandle session, const char* module, char* configuration,
                                                       i32* status);
QZ_EXPORT void gxGetChassisConfigurationGUIDFromChassisIdentifier(tConfigHandle session, const char* chassisID,
                                                                  char* configuration, i32* status);
/* Asks the device loader of the session's host to make the device-tree nodes of the chassis and of its modules once
 * the session's changes are saved; it does not wait for them. No such chassis: kErrorNotFound (-223807). */
QZ_EXPORT void gxCreateVELDBexObjects(tConfigHandle session, const char* configuration, i32* status);

/* The slots. A module of the class goes into a slot in place of what was there; removing it leaves a placeholder.
 * gxGetModuleGUID gives a placeholder's GUID for an empty slot; gxGetModuleSlot counts from 1. A digitizer or cabled
 * device of "" empties the entry, and an empty entry reads as "". A DAQ device that sits in a chassis goes into its
 * slot with gxInsertModuleIntoChassis. */
QZ_EXPORT void gxGetNumSlots(tConfigHandle session, const char* configuration, u32* count, i32* status);
QZ_EXPORT void gxAddModule(tConfigHandle session, const char* configuration, u32 slot, const char* moduleClass,
                           char* module, i32* status);
QZ_EXPORT void gxRemoveModule(tConfigHandle session, const char* configuration, u32 slot, i32* status);
QZ_EXPORT void gxInsertModuleIntoChassis(tConfigHandle session, const char* configuration, u32 slot, const char* device,
                                         i32* status);
QZ_EXPORT void gxGetModuleGUID(tConfigHandle session, const char* configuration, u32 slot, char* object, i32* status);
QZ_EXPORT void gxGetModuleID(tConfigHandle session, const char* configuration, u32 slot, u32* moduleID, i32* status);
QZ_EXPORT void gxGetModuleSlot(tConfigHandle session, const char* configuration, const char* module, u32* slot,
                               i32* status);
QZ_EXPORT void gxSetModuleDigitizer(tConfigHandle session, const char* configuration, u32 slot, const char* device,
                                    i32* status);
QZ_EXPORT void gxGetModuleDigitizer(tConfigHandle session, const char* configuration, u32 slot, char* device,
                                    i32* status);
QZ_EXPORT void gxSetCabledDevice(tConfigHandle session, const char* configuration, u32 slot, const char* device,
                                 i32* status);
QZ_EXPORT void gxGetCabledDevice(tConfigHandle session, const char* configuration, u32 slot, char* device, i32* status);
QZ_EXPORT void gxSetModuleDigitizationMode(tConfigHandle session, const char* configuration, u32 slot, i32 mode,
                                           i32* status);
QZ_EXPORT void gxGetModuleDigitizationMode(tConfigHandle session, const char* configuration, u32 slot, i32* mode,
                                           i32* status);

/* The jumpered settings of a module, as arrays in two calls each; a model without that jumper gives kErrorWrongKind
 * (-223813). The bypass filter is of any module, 0 for a placeholder. The excitation values that a type can take fill
 * 2 values; another type than 0 and 1 gives kErrorUnknownExcitationType (-223816). */
QZ_EXPORT void gxGetVELDJumperedModuleFilterSettingArrayLength(tConfigHandle session, const char* module, u32* count,
                                                               i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleFilterSetting(tConfigHandle session, const char* module, f64* values,
                                                    i32* status);
QZ_EXPORT void gxSetVELDJumperedModuleFilterSetting(tConfigHandle session, const char* module, const f64* values,
                                                    u32 count, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleGainSettingArrayLength(tConfigHandle session, const char* module, u32* count,
                                                             i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleGainSetting(tConfigHandle session, const char* module, f64* values, i32* status);
QZ_EXPORT void gxSetVELDJumperedModuleGainSetting(tConfigHandle session, const char* module, const f64* values,
                                                  u32 count, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleExcitationSettingArrayLength(tConfigHandle session, const char* module,
                                                                   u32* count, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleExcitationSetting(tConfigHandle session, const char* module, f64* values,
                                                        i32* status);
QZ_EXPORT void gxSetVELDJumperedModuleExcitationSetting(tConfigHandle session, const char* module, const f64* values,
                                                        u32 count, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleExcitationTypeSettingArrayLength(tConfigHandle session, const char* module,
                                                                       u32* count, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleExcitationTypeSetting(tConfigHandle session, const char* module, i32* types,
                                                            i32* status);
QZ_EXPORT void gxSetVELDJumperedModuleExcitationTypeSetting(tConfigHandle session, const char* module, const i32* types,
                                                            u32 count, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleBypassFilter(tConfigHandle session, const char* module, u32* value, i32* status);
QZ_EXPORT void gxSetVELDJumperedModuleBypassFilter(tConfigHandle session, const char* module, u32 value, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleExcitationSettingPossibilities(tConfigHandle session, const char* module,
                                                                     i32 excitationType, f64* values, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleGainSettingPossibilitiesArrayLength(tConfigHandle session, const char* module,
                                                                          u32* count, i32* status);
QZ_EXPORT void gxGetVELDJumperedModuleGainSettingPossibilities(tConfigHandle session, const char* module, f64* values,
                                                               i32* status);

/* How devices serve a chassis, and the wiring values of a chassis. A device of fewer than two connectors has only
 * connector 0 (another: kErrorNoSuchConnector (-223829)). A daisy-chain index is 0 to 7 (else
 * kErrorDaisyChainIndexOutOfRange (-223810)). Offsets never written read as one 0 for each slot. */
QZ_EXPORT void gxGetDeviceVELDDigitizationCapability(tConfigHandle session, const char* device, u32 connector,
                                                     u32* capability, i32* status);
QZ_EXPORT void gxGetDeviceVELDControllingCapability(tConfigHandle session, const char* device, u32 connector,
                                                    u32* capability, i32* status);
QZ_EXPORT void gxGetMaxPossibleCabledChannelOffsetsOnDevice(tConfigHandle session, const char* device, i32* count,
                                                            i32* status);
QZ_EXPORT void gxGetDeviceSupports64ChanKetraTo4SlotParallelAdapter(tConfigHandle session, const char* device,
                                                                    u32* supported, i32* status);
QZ_EXPORT void gxIsAIVELDModule(tConfigHandle session, const char* module, u32* result, i32* status);
QZ_EXPORT void gxIsDigitizerInsideChassis(tConfigHandle session, const char* device, u32* result, i32* status);
QZ_EXPORT void gxSetModuleDaisyChainIndex(tConfigHandle session, const char* configuration, u32 slot, u32 index,
                                          i32* status);
QZ_EXPORT void gxGetModuleDaisyChainIndex(tConfigHandle session, const char* configuration, u32 slot, u32* index,
                                          i32* status);
QZ_EXPORT void gxGetCabledChannelOffsetsArrayLength(tConfigHandle session, const char* configuration, u32* count,
                                                    i32* status);
QZ_EXPORT void gxGetCabledChannelOffsets(tConfigHandle session, const char* configuration, i32* values, i32* status);
QZ_EXPORT void gxSetCabledChannelOffsets(tConfigHandle session, const char* configuration, const i32* values, u32 count,
                                         i32* status);
QZ_EXPORT void gxSetUserHas4SlotModuleAdapter(tConfigHandle session, const char* configuration, u32 value, i32* status);
QZ_EXPORT void gxGetUserHas4SlotModuleAdapter(tConfigHandle session, const char* configuration, u32* value,
                                              i32* status);
QZ_EXPORT void gxSetChassisCommunicatorConnectorNumber(tConfigHandle session, const char* configuration, u32 value,
                                                       i32* status);
QZ_EXPORT void gxGetChassisCommunicatorConnectorNumber(tConfigHandle session, const char* configuration, u32* value,
                                                       i32* status);
QZ_EXPORT void gxGetSupportsParallelMode(tConfigHandle session, const char* module, u32* value, i32* status);
QZ_EXPORT void gxGetSupportsCascadedMode(tConfigHandle session, const char* module, u32* value, i32* status);
QZ_EXPORT void gxGetSupportsCablingFromBehind(tConfigHandle session, const char* configuration, u32* value,
                                              i32* status);

/* 1 when the saved chassis can be used; else 0 and kErrorNoCommunicator (-223824), kErrorCommunicatorAbsent
 * (-223827), kErrorNoDigitizer (-223825) or kErrorNothingToUse (-223826). A chassis without a communicator gives 0
 * and no code. */
QZ_EXPORT void gxIsValidVELDChassis(tConfigHandle session, const char* configuration, u32* result, i32* status);

/* Detection: the module and terminal-block IDs of `slotCount` slots of the chassis on the address, 0 for none, as
 * seen through the device (GUID text, or ""). Both arrays hold `slotCount` values; with an error in the status they
 * are not written. The detection driver's failures, and kErrorLibraryLoad (-52005) when it cannot be loaded, arrive
 * in the status as they are.
 * Verification compares the module IDs of the saved chassis with those detected: 1 in `allMatch` when they agree.
 * Both arrays hold the chassis's slot count; with any code after the detection, `allMatch` and `configured` are not
 * written. */
QZ_EXPORT void gxVELDAutoDetect(tConfigHandle session, const char* device, i32 communicationMode, u32 address,
                                u32 slotCount, u32* moduleIDs, u32* terminalBlockIDs, i32* status);
QZ_EXPORT void gxVerifyChassisConfiguration(tConfigHandle session, const char* configuration, u32* allMatch,
                                            u32* configured, u32* detected, i32* status);

/* A flag of the process for callers, 1 at first, written and read even with an error in the status. */
QZ_EXPORT void gxSetVELDModuleVerification(tConfigHandle session, u32 value, i32* status);
QZ_EXPORT void gxGetVELDModuleVerification(tConfigHandle session, u32* value, i32* status);

/* ---- Channel and task items ----
 * The items that the configuration program keeps of its own, in the session's primary storage, each named by its GUID
 * text. Channel items and task items share one name space, without regard to case. Every change reaches the store's
 * change number, and is kept when the session saves. Besides their own codes the functions below give
 * kErrorObjectMissing (-50401) for a GUID that names nothing. A GUID list's length is 39 bytes for each item and 1,
 * more than the 37 that each takes. */

/* A new item with the name. The item's GUID text is written also when the name is refused: then the object has been
 * deleted again, and nothing of it stays. A name that is empty gives kErrorEmptyName (-200467), one with a character
 * that names forbid kErrorForbiddenCharacter (-200552), one that begins or ends with a space kErrorLeadingSpace
 * (-200553) or kErrorTrailingSpace (-200554), one that begins with '_' kErrorLeadingUnderscore (-200555). A channel
 * item with the name: kErrorChannelItemNameTaken (-223831); a task item with it: kErrorTaskItemNameTaken (-223830).
 * Except that a new channel item whose name a task item holds gives kErrorNameOfTaskItem (-200918), and a new task
 * item whose name a channel item holds gives kErrorNameOfChannelItem (-200919). */
QZ_EXPORT void gxCreateChannelUIItem(tConfigHandle session, const char* name, char* item, i32* status);
QZ_EXPORT void gxCreateTaskUIItem(tConfigHandle session, const char* name, char* item, i32* status);

/* Renames the item. Another channel item with the name: kErrorChannelItemNameTaken (-223831); another task item with
 * it: kErrorTaskItemNameTaken (-223830); the name that the item has is no conflict. An object that is neither kind of
 * item: kErrorNotAnItem (-223805). The rules of names are those of creating. The length is the name's byte count
 * and 1. */
QZ_EXPORT void gxSetUIItemName(tConfigHandle session, const char* item, const char* name, i32* status);
QZ_EXPORT void gxGetUIItemNameStringLength(tConfigHandle session, const char* item, u32* length, i32* status);
QZ_EXPORT void gxGetUIItemName(tConfigHandle session, const char* item, char* name, i32* status);

/* Free text, on any object. The length is the text's byte count and 1. */
QZ_EXPORT void gxSetUIItemAssistantInformation(tConfigHandle session, const char* item, const char* information,
                                               i32* status);
QZ_EXPORT void gxGetUIItemAssistantInformationStringLength(tConfigHandle session, const char* item, u32* length,
                                                           i32* status);
QZ_EXPORT void gxGetUIItemAssistantInformation(tConfigHandle session, const char* item, char* information, i32* status);

/* The item of that kind with the name, without regard to case. None: kErrorNotFound (-223807) and the null GUID. */
QZ_EXPORT void gxGetChannelUIItemFromName(tConfigHandle session, const char* name, char* item, i32* status);
QZ_EXPORT void gxGetTaskUIItemFromName(tConfigHandle session, const char* name, char* item, i32* status);

/* Every item of the kind, as a GUID list in order of creation. */
QZ_EXPORT void gxGetAllTaskUIItemsStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetAllTaskUIItems(tConfigHandle session, char* list, i32* status);
QZ_EXPORT void gxGetAllChannelUIItemsStringLength(tConfigHandle session, u32* length, i32* status);
QZ_EXPORT void gxGetAllChannelUIItems(tConfigHandle session, char* list, i32* status);

/* ---- Tuners ----
 * The Arb resource name of a tuner belongs to the tuner driver, which each call loads and hands the tuner: it keeps the
 * name on the tuner's store object in the session's current storage, and the name is saved with the configuration. The
 * driver writes the outputs itself, so with an error in the status, or when the device cannot be opened or the driver
 * refuses, they are left as they were. A device that is no tuner gives kErrorWrongKind (-223813); a driver that
 * cannot be loaded, or lacks the function, gives kErrorLibraryLoad (-52005). */
QZ_EXPORT void gxGetTunerArbResourceNameStringLength(tConfigHandle session, const char* device, u32* length,
                                                     i32* status);
QZ_EXPORT void gxGetTunerArbResourceName(tConfigHandle session, const char* device, char* name, i32* status);
QZ_EXPORT void gxSetTunerArbResourceName(tConfigHandle session, const char* device, const char* name, i32* status);

/* ---- RADIQ signal analyzers ----
 * The digitizer resource name of a RADIQ signal analyzer belongs to the RADIQ driver, and behaves as a tuner's Arb
 * resource name does, with the RADIQ driver in place of the tuner driver. A device that is no RADIQ analyzer gives
 * kErrorWrongKind (-223813). */
QZ_EXPORT void gxGetRADIQDigitizerResourceNameStringLength(tConfigHandle session, const char* device, u32* length,
                                                           i32* status);
QZ_EXPORT void gxGetRADIQDigitizerResourceName(tConfigHandle session, const char* device, char* name, i32* status);
QZ_EXPORT void gxSetRADIQDigitizerResourceName(tConfigHandle session, const char* device, const char* name,
                                               i32* status);

#ifdef __cplusplus
}
#endif

#endif
