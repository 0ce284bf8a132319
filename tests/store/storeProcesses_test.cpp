// Several processes on one storage: writers killed at any moment, writers at once, and observers of other processes.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "store/storeAccess.h"
#include "support/process.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using nQZPlatform::tObjectList;
using nQZPlatform::tRef;

// Each commit makes a pair of objects with the next number and moves the marker to it; it reports the number once
// the commit has returned.
QZ_PROCESS(CommitsUntilKilled) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr marker = storage.open(*nQZPlatform::parseGuid(arguments[0]), status);
  for (u32 number = marker.get(kNumber, status) + 1; status.ok(); ++number) {
    for (int i = 0; i < 2; ++i) storage.create(kChangeCounterCLSID, status).set(kNumber, number, status);
    marker.set(kNumber, number, status);
    storage.commit(status);
    if (status.ok()) tellParent(std::to_string(number));
  }
  ADD_FAILURE() << status.code();
}

TEST(StoreProcesses, HoldsEveryCommitThatReturnedAndNoPartOfOneWhenItsWriterIsKilled) {
  _GUID markerID{};
  {
    const IksvStorageEZPtr storage = openStorage();
    tStatus2 status;
    markerID = storage.create(kChangeCounterCLSID, status).guid(status);
    storage.commit(status);
    ASSERT_TRUE(status.ok());
  }
  std::mt19937 random(std::random_device{}());
  u32 reported = 0;
  for (int round = 0; round < 12; ++round) {
    {
      tProcess writer(CommitsUntilKilled.command({nQZPlatform::toString(markerID)}));
      const int commits = std::uniform_int_distribution(1, 15)(random);
      for (int i = 0; i < commits; ++i) {
        const auto line = writer.readLine();
        ASSERT_TRUE(line);
        reported = static_cast<u32>(std::stoul(*line));
      }
      // Lands anywhere in the next commit, or between two.
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random)));
      writer.signal(SIGKILL);
      // What it reported before it died.
      while (const auto line = writer.readLine()) reported = static_cast<u32>(std::stoul(*line));
    }

    IksvStorageEZPtr storage;
    ASSERT_EQ(openConfiguration(u"", storage), S_OK) << "round " << round;
    tStatus2 status;
    std::map<u32, int> pairs;
    for (const _GUID& id : storage.runQuery(kChangeCounterCLSID, {}, status)) {
      if (id != markerID) ++pairs[storage.open(id, status).get(kNumber, status)];
    }
    const u32 marked = storage.open(markerID, status).get(kNumber, status);
    ASSERT_TRUE(status.ok());
    EXPECT_GE(marked, reported) << "round " << round;
    EXPECT_LE(marked, reported + 1) << "round " << round;
    ASSERT_EQ(pairs.size(), marked) << "round " << round;
    for (const auto& [number, count] : pairs) EXPECT_EQ(count, 2) << "number " << number;
    EXPECT_EQ(pairs.rbegin()->first, marked);
  }
}

// Adds one member to the shared list and counts in an attribute of its own, with a commit for each.
QZ_PROCESS(CommitsBesideOthers) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr shared = storage.open(*nQZPlatform::parseGuid(arguments[0]), status);
  const tAttribute<u32> own{0x58C00200};
  const tKSVAttributeID mine = own.id + static_cast<u32>(std::stoul(arguments[1]));
  hearParent();
  for (u32 i = 1; i <= 30 && status.ok(); ++i) {
    shared.addToList(kMembers, storage.create(kChangeCounterCLSID, status), status);
    status.setCode(codeOfResult(shared->setU32(mine, i)));
    storage.commit(status);
  }
  EXPECT_TRUE(status.ok()) << status.code();
}

TEST(StoreProcesses, LosesNothingOfProcessesThatCommitAtOnce) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr shared = storage.create(kChangeCounterCLSID, status);
  storage.commit(status);
  ASSERT_TRUE(status.ok());

  constexpr u32 kWriters = 4;
  std::vector<std::unique_ptr<tProcess>> writers;
  for (u32 i = 0; i < kWriters; ++i) {
    writers.push_back(std::make_unique<tProcess>(
        CommitsBesideOthers.command({nQZPlatform::toString(shared.guid(status)), std::to_string(i)})));
  }
  for (auto& writer : writers) writer->writeLine("go");
  for (auto& writer : writers) EXPECT_TRUE(writer->succeeds());

  EXPECT_EQ(shared.get(kMembers, status).size(), kWriters * 30);
  for (u32 i = 0; i < kWriters; ++i) {
    u32 count = 0;
    EXPECT_EQ(shared->getU32(0x58C00200 + i, &count), S_OK);
    EXPECT_EQ(count, 30u);
  }
}

// Replaces the list of the object whole, with none but a new member, and commits.
QZ_PROCESS(ReplacesTheList) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr chassis = storage.open(*nQZPlatform::parseGuid(arguments[0]), status);
  chassis.set(kMembers, {storage.create(kChangeCounterCLSID, status)}, status);
  storage.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
}

TEST(StoreProcesses, TellsTheSecondOfTwoProcessesThatReplaceOneList) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr chassis = storage.create(kChangeCounterCLSID, status);
  chassis.set(kMembers, {storage.create(kChangeCounterCLSID, status)}, status);
  storage.commit(status);
  ASSERT_TRUE(status.ok());

  // This one starts to replace the list, then another process replaces it first.
  chassis.set(kMembers, {}, status);
  chassis.set(kNumber, 4u, status);
  ASSERT_TRUE(succeedsInNewProcess(ReplacesTheList, {nQZPlatform::toString(chassis.guid(status))}));
  EXPECT_EQ(codeOf(&IksvStorageEZPtr::commit, storage), codeOfResult(kKSVListConflict));

  // The other's list holds, and this one's changes are still pending until it reverts and tries again.
  EXPECT_EQ(openStorage().open(chassis.guid(status), status).get(kNumber, status), 0u);
  EXPECT_EQ(chassis.get(kNumber, status), 4u);
  storage.revert(status);
  EXPECT_EQ(chassis.get(kMembers, status).size(), 1u);
  chassis.set(kMembers, {}, status);
  storage.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
  EXPECT_EQ(openStorage().open(chassis.guid(status), status).get(kMembers, status).size(), 0u);
}

// Changes, in one commit, objects that the parent has read and objects that it has not.
QZ_PROCESS(ChangesWhatAnotherProcessReads) {
  const IksvStorageEZPtr storage = openStorage(offlineURL(arguments[0]));
  tStatus2 status;
  const std::vector<_GUID> objects = storage.runQuery(kChangeCounterCLSID, {}, status);
  ASSERT_EQ(objects.size(), 600u);
  storage.open(objects[1], status).set(kNumber, 1000u, status);
  storage.open(objects[599], status).set(kNumber, 1000u, status);
  storage.destroy(objects[2], status);
  storage.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
}

TEST(StoreProcesses, ReadsWhatAnotherProcessCommittedSinceItOpenedTheStorage) {
  const std::filesystem::path file = scratchDirectory() / "read.db";
  std::vector<_GUID> objects;
  {
    const IksvStorageEZPtr writer = openStorage(offlineURL(file));
    tStatus2 status;
    for (u32 i = 0; i < 600; ++i) {
      const IksvObjectEZPtr object = writer.create(kChangeCounterCLSID, status);
      object.set(kNumber, i, status);
      objects.push_back(object.guid(status));
    }
    writer.commit(status);
    ASSERT_TRUE(status.ok());
  }

  // Opened afresh, this process has read one value, and so some of the objects, before the other commits.
  const IksvStorageEZPtr storage = openStorage(offlineURL(file));
  tStatus2 status;
  EXPECT_EQ(storage.open(objects[0], status).get(kNumber, status), 0u);
  ASSERT_TRUE(succeedsInNewProcess(ChangesWhatAnotherProcessReads, {file.string()}));

  EXPECT_EQ(storage.open(objects[599], status).get(kNumber, status), 1000u);
  EXPECT_EQ(storage.open(objects[1], status).get(kNumber, status), 1000u);
  EXPECT_FALSE(storage.tryOpen(objects[2], status));
  EXPECT_EQ(storage.runQuery(kChangeCounterCLSID, {{kNumber, 1000u}}, status),
            (std::vector<_GUID>{objects[1], objects[599]}));
  EXPECT_EQ(storage.runQuery(kChangeCounterCLSID, {{kNumber, 300u}}, status), std::vector<_GUID>{objects[300]});
  EXPECT_EQ(storage.runQuery(kChangeCounterCLSID, {}, status).size(), 599u);
  EXPECT_TRUE(status.ok()) << status.code();
}

// Deletes one device and makes another, named Dev9.
QZ_PROCESS(ReplacesADevice) {
  const IksvStorageEZPtr storage = openStorage(offlineURL(arguments[0]));
  tStatus2 status;
  storage.destroy(*nQZPlatform::parseGuid(arguments[1]), status);
  storage.create(kKetra16, status).set(kDeviceIdentifier, u"Dev9", status);
  storage.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
}

std::vector<_GUID> guidsOf(const tObjectList& objects) {
  std::vector<_GUID> ids;
  tStatus2 status;
  for (const auto& object : objects) ids.push_back(object.guid(status));
  return ids;
}

// A storage opened afresh takes in the objects of a class when a query first asks for it, and every object when a
// caller first names one that it does not know yet: whatever comes first, every object is found.
TEST(StoreProcesses, FindsEveryObjectOfAStorageOpenedAfreshWhateverItIsAskedFirst) {
  const std::filesystem::path file = scratchDirectory() / "afresh.db";
  std::vector<_GUID> devices;
  std::vector<_GUID> parts;
  {
    const IksvStorageEZPtr writer = openStorage(offlineURL(file));
    tStatus2 status;
    for (int i = 0; i < 3; ++i) {
      const IksvObjectEZPtr device = writer.create(kKetra16, status);
      device.set(kDeviceIdentifier, u"Dev" + std::u16string(1, static_cast<char16_t>(u'1' + i)), status);
      devices.push_back(device.guid(status));
    }
    writer.create(kChangeCounterCLSID, status);
    writer.commit(status);
    parts = guidsOf(writer.open(devices[0], status).get(kCapabilities, status));
    ASSERT_TRUE(status.ok());
    ASSERT_FALSE(parts.empty());
  }

  const _GUID never = nQZPlatform::guid("0DDC0FFE-0000-4000-8000-000000000001");
  const struct {
    const char* name;
    std::function<void(const IksvStorageEZPtr&, tStatus2&)> first;
  } cases[] = {
      {"nothing", [](const IksvStorageEZPtr&, tStatus2&) {}},
      {"a query of another class",
       [](const IksvStorageEZPtr& storage, tStatus2& status) { storage.runQuery(kChangeCounterCLSID, {}, status); }},
      {"a query of the devices",
       [](const IksvStorageEZPtr& storage, tStatus2& status) { storage.runQuery(kDeviceCLSID, {}, status); }},
      {"a part by GUID", [&](const IksvStorageEZPtr& storage, tStatus2& status) { storage.open(parts[0], status); }},
      {"an object that never was",
       [&](const IksvStorageEZPtr& storage, tStatus2& status) {
         EXPECT_EQ(codeOf(&IksvStorageEZPtr::open, storage, never), kErrorObjectMissing);
         EXPECT_TRUE(status.ok());
       }},
  };
  for (const auto& c : cases) {
    const IksvStorageEZPtr storage = openStorage(offlineURL(file));
    tStatus2 status;
    c.first(storage, status);
    EXPECT_EQ(storage.runQuery(kDeviceCLSID, {}, status), devices) << c.name;
    EXPECT_EQ(storage.open(devices[2], status).get(kDeviceIdentifier, status), u"Dev3") << c.name;
    EXPECT_TRUE(storage.tryOpen(parts.back(), status)) << c.name;
    EXPECT_EQ(guidsOf(storage.open(devices[0], status).get(kCapabilities, status)), parts) << c.name;
    EXPECT_FALSE(storage.tryOpen(never, status)) << c.name;
    EXPECT_TRUE(status.ok()) << c.name << " " << status.code();
  }

  // Another process changes the devices while this one knows the objects of another class only.
  const IksvStorageEZPtr storage = openStorage(offlineURL(file));
  tStatus2 status;
  EXPECT_EQ(storage.runQuery(kChangeCounterCLSID, {}, status).size(), 1u);
  ASSERT_TRUE(succeedsInNewProcess(ReplacesADevice, {file.string(), nQZPlatform::toString(devices[0])}));
  const std::vector<_GUID> found = storage.runQuery(kDeviceCLSID, {}, status);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], devices[1]);
  EXPECT_EQ(found[1], devices[2]);
  EXPECT_EQ(storage.open(found[2], status).get(kDeviceIdentifier, status), u"Dev9");
  EXPECT_FALSE(storage.tryOpen(devices[0], status));
  EXPECT_TRUE(status.ok()) << status.code();
}

// Counts the commits that it hears of.
class tCommitCounter final : public IksvStorageObserver {
 public:
  HRESULT QueryInterface(const _GUID&, void**) noexcept override { return E_NOINTERFACE; }
  u32 AddRef() noexcept override { return 1; }
  u32 Release() noexcept override { return 1; }
  HRESULT onCommitBegin() noexcept override { return S_OK; }
  HRESULT onCommitEnd() noexcept override {
    ++commits;
    return S_OK;
  }
  HRESULT onRevert() noexcept override { return S_OK; }
  HRESULT onObjectCreated(const _GUID&) noexcept override { return S_OK; }
  HRESULT onObjectDeleted(const _GUID&) noexcept override { return S_OK; }
  HRESULT onObjectChanged(const _GUID&) noexcept override { return S_OK; }
  HRESULT onStorageClosed() noexcept override { return S_OK; }

  std::atomic<int> commits{0};
};

// Commits whenever the parent asks, and says when the commit returned.
QZ_PROCESS(CommitsWhenAsked) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  while (hearParent()) {
    storage.create(kChangeCounterCLSID, status);
    storage.commit(status);
    tellParent("committed");
  }
  EXPECT_TRUE(status.ok());
}

// How soon the observer hears, and that an idle store does not work, are figures of scripts/bench.
TEST(StoreProcesses, TellsAnObserverOfEachCommitOfAnotherProcess) {
  const IksvStorageEZPtr storage = openStorage();
  tCommitCounter counter;
  ASSERT_EQ(storage->addObserver(11, kChangeCounterCLSID, &counter), S_OK);

  tProcess writer(CommitsWhenAsked.command());
  for (int i = 1; i <= 5; ++i) {
    writer.writeLine("commit");
    ASSERT_TRUE(writer.readLine());
    ASSERT_TRUE(eventually([&] { return counter.commits == i; })) << "commit " << i;
  }
  EXPECT_TRUE(writer.succeeds());
}

}  // namespace
}  // namespace nQZTest
