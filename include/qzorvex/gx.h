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
 * - GUIDs are text of 36 characters, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", in lowercase hexadecimal digits and
 * without braces; a buffer for one holds kGuidTextSize (37) bytes. Reading one never fails: the empty text is the null
 * GUID (all zero, "none"), and a character that is no hexadecimal digit reads as 0.
 * - Lists of GUIDs are their texts joined by '|', with no '|' after the last; the empty list is the empty text.
 * - Results of unknown size come from a pair: gxFooStringLength (or ...ArrayLength, ...Length) writes the size of the
 *   buffer that gxFoo needs, in bytes with the NUL for text, in values for an array. For a GUID list it counts 40 bytes
 *   for each GUID and 1, more than the 37 that each takes. gxFoo computes the result again. Should it have grown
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
 * gxEnableKSVChangeDetection it gives 0 and kErrorNotInitialized (-50104). gxIncrementKSVChangeNumber moves the counter
 * without a save. */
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

#ifdef __cplusplus
}
#endif

#endif
