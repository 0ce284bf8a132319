/*
 * Checks the exports that measure, read and set a resource name on a tuner or an analyzer, by
 * running the same steps over a table of two drivers. A read takes two calls, first the length and
 * then the getter, and a getter is held to the length given just before it until it has been
 * called once. Status goes in and out through the last argument: a warning lets the call work, an
 * error stops it. Checks that need saved data or another library path run their reading half in a
 * new process, with devices and names passed as arguments.
 */
#include <dlfcn.h>
#include <qzplatform/home.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "glyphor/flatFixture.h"
#include "support/process.h"

// C linkage is needed to find these functions, which are compiled as C. It also carries no
// parameter types, so the linker would not notice if these declarations and the C definitions
// drifted apart.
extern "C" i32 nameDevicesFromC(const char* tuner, const char* analyzer);
extern "C" i32 readDeviceNamesFromC(const char* tuner, const char* analyzer, char* arb, char* digitizer);

namespace nQZTest {
namespace {

namespace fs = std::filesystem;
using nQZPlatform::guid;

constexpr _GUID kTN3 = guid("029EBC81-EBAA-5A84-98E0-2CB3886EA8D8");
constexpr _GUID kRQ6 = guid("3995C365-3D61-508B-A460-9EAAD9156608");
constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
// A well-formed GUID that belongs to no object, so the calls fail on the lookup with
// kErrorObjectMissing.
constexpr char kNoObject[] = "00000000-0000-0000-0000-0000000000aa";

using tLength = void (*)(tConfigHandle, const char*, u32*, i32*);
using tGetter = void (*)(tConfigHandle, const char*, char*, i32*);
using tSetter = void (*)(tConfigHandle, const char*, const char*, i32*);

// The three exports of one driver, and what they work on.
struct tDriver {
  // A file name without a directory; isLoaded puts the module directory in front of it.
  const char* module;
  const char* productName;
  _GUID product;
  // The product of the other entry, whose objects this driver must refuse with kErrorWrongKind.
  _GUID otherProduct;
  tLength length;
  tGetter getter;
  tSetter setter;
};

// The order matters: names, process arguments and the threads' devices are matched to these
// entries by index, the tuner first and the analyzer second.
const tDriver kDrivers[] = {
    {"qztnr2u.so", "TN-3", kTN3, kRQ6, gxGetTunerArbResourceNameStringLength, gxGetTunerArbResourceName,
     gxSetTunerArbResourceName},
    {"qzRADIQ.so", "RQ-6", kRQ6, kTN3, gxGetRADIQDigitizerResourceNameStringLength, gxGetRADIQDigitizerResourceName,
     gxSetRADIQDigitizerResourceName},
};

// What the pair gives, with the getter's buffer one byte longer than the length said; that byte must stay.
struct tRead {
  u32 length;
  std::string name;
  i32 status;
};

tRead readName(const tDriver& driver, tConfigHandle session, const std::string& device, i32 incoming = 0) {
  // The 99 and the text are marks: a caller that finds them again knows that the exports wrote
  // nothing there.
  tRead result{99, "(untouched)", incoming};
  driver.length(session, device.c_str(), &result.length, &result.status);
  // Just negative values stop here. A warning such as 7 goes on into the getter, which has to
  // carry it too.
  if (result.status < 0) return result;
  // For "Arb::Slot 3" the length is 12, so the buffer has 13 bytes and the one at index 12 must
  // still be x afterwards.
  std::vector<char> buffer(result.length + 1, 'x');
  driver.getter(session, device.c_str(), buffer.data(), &result.status);
  EXPECT_EQ(buffer.back(), 'x') << "the getter wrote beyond the length";
  // The terminator must lie within the length given. Without one the name keeps its mark, and the
  // text is not read past the buffer.
  if (std::memchr(buffer.data(), '\0', result.length) != nullptr) result.name = buffer.data();
  return result;
}

// Whether the process holds the driver now.
bool isLoaded(const tDriver& driver) {
  const fs::path file = nQZPlatform::moduleDirectory() / driver.module;
  // RTLD_NOLOAD gives a handle if the library is already resident and does not load it otherwise,
  // so asking does not change the answer.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this dlclose the check
  // itself would keep the driver loaded.
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

QZ_PROCESS(ReadsTheSavedNames) {
  for (size_t i = 0; i < std::size(kDrivers); ++i) {
    const tHandle session(openFlat());
    // Arguments come in pairs of device and name in table order: 0 and 1 for the tuner, 2 and 3
    // for the analyzer.
    const tRead read = readName(kDrivers[i], session, arguments[2 * i]);
    EXPECT_EQ(read.name, arguments[2 * i + 1]);
    EXPECT_EQ(read.status, 0);
  }
}

TEST(FlatResourceNames, ANameIsKeptOnTheDeviceCountsItsNulAndIsSavedForANewProcess) {
  // The second name ends in a character of two UTF-8 bytes, so it has 10 characters but 11 bytes,
  // and its length must be 12. Counting characters would give 11.
  const std::string names[] = {"Arb::Slot 3", "RADIQ-Dig\xc3\xa9"};
  tArguments saved;
  const tHandle session(openFlat());
  for (size_t i = 0; i < std::size(kDrivers); ++i) {
    const tDriver& driver = kDrivers[i];
    const std::string device = createObject(session, driver.product);
    const tRead fresh = readName(driver, session, device);
    // A device that was never named is no error: its name is empty and the length counts just the
    // NUL.
    EXPECT_EQ(fresh.length, 1U);
    EXPECT_EQ(fresh.name, "");
    EXPECT_EQ(fresh.status, 0);

    i32 status = 0;
    driver.setter(session, device.c_str(), names[i].c_str(), &status);
    EXPECT_EQ(status, 0);
    const tRead read = readName(driver, session, device);
    EXPECT_EQ(read.length, names[i].size() + 1) << "narrow bytes and the NUL";
    EXPECT_EQ(read.name, names[i]);
    EXPECT_FALSE(isLoaded(driver)) << "each call unloads the driver again";
    saved.insert(saved.end(), {device, names[i]});
  }
  i32 status = 0;
  // The new process reads the stored configuration, so the names must be saved before it starts.
  gxSaveConfiguration(session, &status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheSavedNames, saved));
}

TEST(FlatResourceNames, ASimulatedDeviceOfEachProductTakesItsName) {
  const tHandle session(openFlat());
  for (const tDriver& driver : kDrivers) {
    char productClass[kGuidTextSize] = "";
    char device[kGuidTextSize] = "";
    u32 node = 0;
    i32 status = 0;
    // The product name gives the class, the class gives a device node, and the node gives the GUID
    // text that the name exports take. One status runs through all three calls and is checked once
    // at the end.
    gxGetDeviceClassGuidFromProductDisplayNameForSimulation(session, driver.productName, productClass, &status);
    gxCreateSimulatedDevice(session, productClass, 0, 0, &node, &status);
    gxGetDeviceGuidFromDeviceHandle(session, node, device, &status);
    ASSERT_EQ(status, 0) << driver.productName;
    // Compared as GUIDs and not as text, so letter case does not matter, while a text that cannot
    // be parsed still fails.
    EXPECT_EQ(nQZPlatform::parseGuid(productClass), driver.product);
    driver.setter(session, device, "simulated", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readName(driver, session, device).name, "simulated");
  }
}

TEST(FlatResourceNames, ADeviceThatCannotBeOpenedOrIsNotTheDriversGivesItsCodeAndWritesNothing) {
  const tHandle session(openFlat());
  for (const tDriver& driver : kDrivers) {
    // Three ways to be refused: no such object, an object of a product that neither driver serves,
    // and an object that belongs to the other driver.
    const struct {
      std::string device;
      i32 code;
    } cases[] = {
        {kNoObject, kErrorObjectMissing},
        {createObject(session, kKetra16), kErrorWrongKind},
        {createObject(session, driver.otherProduct), kErrorWrongKind},
    };
    for (const auto& c : cases) {
      const tRead read = readName(driver, session, c.device);
      EXPECT_EQ(read.status, c.code) << driver.module << " " << c.device;
      EXPECT_EQ(read.length, 99U);
      char name[8] = "kept";
      i32 status = 0;
      // Called directly because readName returns after a failed length call and would never reach
      // the getter.
      driver.getter(session, c.device.c_str(), name, &status);
      EXPECT_EQ(status, c.code);
      EXPECT_STREQ(name, "kept");
      status = 0;
      driver.setter(session, c.device.c_str(), "named", &status);
      EXPECT_EQ(status, c.code);
    }
  }
}

TEST(FlatResourceNames, AWarningIsCarriedThroughAndAnErrorMakesTheCallDoNothing) {
  const tHandle session(openFlat());
  for (const tDriver& driver : kDrivers) {
    const std::string device = createObject(session, driver.product);
    // A positive status is a warning: the name must be stored and the 7 must still be there
    // afterwards.
    i32 status = 7;
    driver.setter(session, device.c_str(), "first", &status);
    EXPECT_EQ(status, 7);
    const tRead warned = readName(driver, session, device, 7);
    EXPECT_EQ(warned.status, 7);
    EXPECT_EQ(warned.name, "first");

    status = -1;
    driver.setter(session, device.c_str(), "second", &status);
    EXPECT_EQ(status, -1);
    const tRead failed = readName(driver, session, device, -1);
    EXPECT_EQ(failed.status, -1);
    EXPECT_EQ(failed.length, 99U) << "nothing is written";
    // Read with a fresh status of 0, which shows that the refused setter did not store "second".
    EXPECT_EQ(readName(driver, session, device).name, "first");
  }
}

TEST(FlatResourceNames, ANameThatOutgrewTheLengthGivenIsRefusedAndTheNextGetterReadsIt) {
  const tHandle session(openFlat());
  for (const tDriver& driver : kDrivers) {
    const std::string device = createObject(session, driver.product);
    u32 length = 0;
    i32 status = 0;
    // The device has no name yet, so the length given is 1. The name set next needs 14 bytes with
    // its NUL, and the setter does not lift the limit of 1 for the getter that follows.
    driver.length(session, device.c_str(), &length, &status);
    driver.setter(session, device.c_str(), "a longer name", &status);
    ASSERT_EQ(status, 0);
    // Much larger than the length given, so the refusal must come from the remembered length; the
    // getter is not told the real size.
    char name[kLargeBuffer] = "kept";
    driver.getter(session, device.c_str(), name, &status);
    EXPECT_EQ(status, kErrorBufferTooSmall) << driver.module;
    EXPECT_STREQ(name, "") << "the buffer of the length given holds the empty text";
    // The error has to be cleared, or the next getter would do nothing.
    status = 0;
    driver.getter(session, device.c_str(), name, &status);
    EXPECT_EQ(status, 0) << "the length given is forgotten once the getter was called";
    EXPECT_STREQ(name, "a longer name");
  }
}

// Each call loads and unloads the driver for itself, also while calls on other threads hold it.
TEST(FlatResourceNames, ThreadsNameTheirOwnDevicesAtOnce) {
  const tHandle session(openFlat());
  std::vector<std::string> devices;
  // Two devices for each driver, so two threads can load and unload the same library at once. All
  // are made before the first thread starts, as a growing vector could move its strings under a
  // reader.
  for (const tDriver& driver : kDrivers) {
    devices.push_back(createObject(session, driver.product));
    devices.push_back(createObject(session, driver.product));
  }
  std::vector<std::thread> threads;
  // Sized beforehand, with one element for each thread, so the counters need no lock.
  std::vector<i32> failures(devices.size(), 0);
  for (size_t t = 0; t < devices.size(); ++t) {
    // The index is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      // Threads 0 and 1 take the tuner's driver, threads 2 and 3 the analyzer's, matching the
      // order in which the devices were made.
      const tDriver& driver = kDrivers[t / 2];
      for (int round = 0; round < 20; ++round) {
        // Thread and round are both in the name, so a name left from an earlier round or taken
        // from another device is noticed.
        const std::string name = "thread " + std::to_string(t) + " round " + std::to_string(round);
        i32 status = 0;
        driver.setter(session, devices[t].c_str(), name.c_str(), &status);
        const tRead read = readName(driver, session, devices[t]);
        if (status != 0 || read.status != 0 || read.name != name) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<i32>(devices.size(), 0));
}

// An offline session whose computing device is this computer works on this computer's configuration.
TEST(FlatResourceNames, TheNameIsKeptInTheSessionsCurrentStorage) {
  const tSession offline = openOffline();
  tStatus2 status;
  u32 changed = 0;
  // Must come before getStorage, which is expected to give the storage chosen here and not the
  // primary one.
  offline->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changed, status);
  IksvStorage* current = offline->getStorage(status);
  IksvStorage* primary = offline->getPrimaryStorage(status);
  // If both were the same storage, the lookups below could not tell which one the exports use.
  ASSERT_NE(current, primary);
  // The handle lets the flat exports work on a session opened through the class interface.
  const tConfigHandle handle = offline->ptrToHandle();
  for (const tDriver& driver : kDrivers) {
    const std::string inCurrent = nQZPlatform::toString(createIn(current, driver.product));
    const std::string inPrimary = nQZPlatform::toString(createIn(primary, driver.product));
    i32 code = 0;
    driver.setter(handle, inCurrent.c_str(), "current", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readName(driver, handle, inCurrent).name, "current");
    // The device exists, but in the primary storage, where the exports do not look for this
    // session.
    EXPECT_EQ(readName(driver, handle, inPrimary).status, kErrorObjectMissing);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

QZ_PROCESS(FindsNoDriver) {
  const tHandle session(openFlat());
  for (const tDriver& driver : kDrivers) {
    EXPECT_EQ(readName(driver, session, kNoObject).status, kErrorObjectMissing) << "the device is opened first";
    const std::string device = createObject(session, driver.product);
    // The load error replaces the incoming warning of 7, while the length keeps its mark.
    const tRead read = readName(driver, session, device, 7);
    EXPECT_EQ(read.status, kErrorLibraryLoad);
    EXPECT_EQ(read.length, 99U);
    char name[8] = "kept";
    i32 status = 0;
    driver.getter(session, device.c_str(), name, &status);
    EXPECT_EQ(status, kErrorLibraryLoad);
    EXPECT_STREQ(name, "kept");
    status = 0;
    driver.setter(session, device.c_str(), "named", &status);
    EXPECT_EQ(status, kErrorLibraryLoad);
  }
}

TEST(FlatResourceNames, AMissingDriverGivesTheLoadersCodeAndLeavesTheOutputs) {
  const fs::path tree = libraryTreeWithout({"qztnr2u.so", "qzRADIQ.so"});
  // The dynamic loader takes this variable when a process starts, so it acts on the new process
  // and not on libraries looked up in this one.
  ASSERT_EQ(setenv("LD_LIBRARY_PATH", tree.c_str(), 1), 0);
  EXPECT_TRUE(succeedsInNewProcess(FindsNoDriver));
}

QZ_PROCESS(ReadsTheNamesFromC) {
  // 64 bytes is the limit that readDeviceNamesFromC checks lengths against before it calls a
  // getter; both sizes must change together.
  char arb[64] = "";
  char digitizer[64] = "";
  EXPECT_EQ(readDeviceNamesFromC(arguments[0].c_str(), arguments[1].c_str(), arb, digitizer), 0);
  // These texts must match the literals in nameDevicesFromC, as only the GUIDs are passed between
  // the processes.
  EXPECT_STREQ(arb, "Arb::Slot 3");
  EXPECT_STREQ(digitizer, "RADIQ-Dig0");
}

TEST(FlatResourceNames, ACProgramNamesATunerAndAnAnalyzerThatANewProcessReadsBack) {
  std::string tuner;
  std::string analyzer;
  {
    const tHandle session(openFlat());
    tuner = createObject(session, kTN3);
    analyzer = createObject(session, kRQ6);
    i32 status = 0;
    // The C function opens a session of its own, so the devices are saved before this one goes out
    // of scope.
    gxSaveConfiguration(session, &status);
    ASSERT_EQ(status, 0);
  }
  EXPECT_EQ(nameDevicesFromC(tuner.c_str(), analyzer.c_str()), 0);
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheNamesFromC, {tuner, analyzer}));
}

}  // namespace
}  // namespace nQZTest
