// The store and its files: what it refuses to open, and a commit that the disk cannot take.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <fstream>
#include <random>

#include "store/storeAccess.h"
#include "support/allocations.h"
#include "support/process.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

namespace fs = std::filesystem;

// A storage with something in it, closed, so that all of it is in the one file.
fs::path soundStorage() {
  const fs::path file = scratchDirectory() / "sound.db";
  const IksvStorageEZPtr storage = openStorage(offlineURL(file));
  tStatus2 status;
  for (int i = 0; i < 20; ++i) storage.create(nQZTest::kKetra16, status);
  storage.commit(status);
  EXPECT_TRUE(status.ok());
  return file;
}

void runSQL(const fs::path& file, const char* sql) {
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
  sqlite3_close(database);
}

void truncateToHalf(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }

void fillWithRandomBytes(const fs::path& file) {
  std::mt19937 random(7);
  std::string bytes(8192, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  writeFile(file, bytes);
}

// The header stays sound, and every page after it holds nothing that SQLite could read.
void zeroAllButTheFirstPage(const fs::path& file) {
  std::string bytes = readFile(file);
  std::fill(bytes.begin() + 4096, bytes.end(), '\0');
  writeFile(file, bytes);
}

TEST(StorageFiles, RefusesADamagedForeignOrNewerFileAndLeavesItAsItWas) {
  const fs::path sound = soundStorage();
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"truncated", truncateToHalf},
      {"random bytes", fillWithRandomBytes},
      {"empty", [](const fs::path& file) { writeFile(file, ""); }},
      {"damaged pages", zeroAllButTheFirstPage},
      {"another program's",
       [](const fs::path& file) {
         fs::remove(file);
         runSQL(file, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine');");
       }},
      {"newer", [](const fs::path& file) { runSQL(file, "PRAGMA user_version = 2;"); }},
      // An object whose class cannot be read would be missing from every query of its class.
      {"an object's class cut short",
       [](const fs::path& file) {
         runSQL(file, "UPDATE objects SET class = substr(class, 1, 8) WHERE sequence = 1;");
       }},
      {"an object's identity cut short",
       [](const fs::path& file) { runSQL(file, "UPDATE objects SET id = substr(id, 1, 8) WHERE sequence = 1;"); }},
  };
  for (const auto& c : cases) {
    const fs::path file = scratchDirectory() / (std::string(c.name) + ".db");
    fs::copy_file(sound, file, fs::copy_options::overwrite_existing);
    c.make(file);
    const std::string before = readFile(file);

    testing::internal::CaptureStderr();
    IksvStorageEZPtr storage;
    const HRESULT result = openConfiguration(offlineURL(file), storage);
    const std::string trace = testing::internal::GetCapturedStderr();

    EXPECT_LT(result, 0) << c.name;
    EXPECT_FALSE(storage) << c.name;
    EXPECT_THAT(trace, testing::HasSubstr(file.string())) << c.name;
    EXPECT_EQ(readFile(file), before) << c.name;
  }
  // The sound one still opens.
  EXPECT_TRUE(openStorage(offlineURL(sound)));
}

// Files made before the objects were indexed by their class are read whole when they open, and serve as before.
TEST(StorageFiles, OpensAFileMadeBeforeObjectsWereIndexedByClass) {
  const fs::path sound = soundStorage();
  const fs::path older = scratchDirectory() / "older.db";
  fs::copy_file(sound, older, fs::copy_options::overwrite_existing);
  runSQL(older, "DROP INDEX objectsByClass;");
  for (const fs::path& file : {sound, older}) {
    const IksvStorageEZPtr storage = openStorage(offlineURL(file));
    tStatus2 status;
    const std::vector<_GUID> devices = storage.runQuery(kDeviceCLSID, {}, status);
    EXPECT_EQ(devices.size(), 20u) << file;
    EXPECT_EQ(storage.open(devices.back(), status).get(kCapabilities, status).size(),
              storage.open(devices.front(), status).get(kCapabilities, status).size())
        << file;
    storage.create(kChangeCounterCLSID, status);
    storage.commit(status);
    EXPECT_EQ(storage.runQuery(kChangeCounterCLSID, {}, status).size(), 1u) << file;
    EXPECT_TRUE(status.ok()) << file << " " << status.code();
  }
}

// Values are read when they are first asked for, so a value that is damaged is met then, not when the file opens.
TEST(StorageFiles, RefusesToReadADamagedValueAndLeavesTheFileAsItWas) {
  const fs::path file = scratchDirectory() / "damaged value.db";
  fs::copy_file(soundStorage(), file);
  // No list of references can be one byte long.
  runSQL(file, "UPDATE attributes SET value = x'01'");
  const std::string before = readFile(file);

  testing::internal::CaptureStderr();
  tStatus2 status;
  {
    const IksvStorageEZPtr storage = openStorage(offlineURL(file));
    const std::vector<_GUID> devices = storage.runQuery(kKetra16, {}, status);
    ASSERT_EQ(devices.size(), 20u);
    storage.open(devices[0], status).get(kSubObjects, status);
  }
  const std::string trace = testing::internal::GetCapturedStderr();

  EXPECT_LT(status.code(), 0);
  EXPECT_THAT(trace, testing::HasSubstr(file.string() + ": is damaged"));
  EXPECT_EQ(readFile(file), before);
}

constexpr nQZPlatform::tTextAttribute kLargeText{0xB8C00102};

QZ_PROCESS(CommitsOnceTheFileMayGrow) {
  const IksvStorageEZPtr storage = openStorage(offlineURL(arguments[0]));
  tStatus2 status;
  const IksvObjectEZPtr object = storage.create(kChangeCounterCLSID, status);
  storage.commit(status);
  ASSERT_TRUE(status.ok());

  // A write past the limit fails instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit small{256 * 1024, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  const std::u16string large(512 * 1024, u'x');
  object.set(kLargeText, large, status);
  object.set(kNumber, 1u, status);
  const i32 failed = codeOf(&IksvStorageEZPtr::commit, storage);
  EXPECT_LT(failed, 0);
  EXPECT_EQ(object.get(kLargeText, status), large);
  EXPECT_EQ(openStorage(offlineURL(arguments[0])).open(object.guid(status), status).get(kNumber, status), 0u);

  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  storage.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
  tellParent(nQZPlatform::toString(object.guid(status)));
}

TEST(StorageFiles, FailsACommitThatCannotBeWrittenAndKeepsItsChangesForTheNextTry) {
  const fs::path file = scratchDirectory() / "limited.db";
  tProcess writer(CommitsOnceTheFileMayGrow.command({file.string()}));
  const auto id = writer.readLine();
  ASSERT_TRUE(writer.succeeds());
  ASSERT_TRUE(id);

  tStatus2 status;
  const IksvObjectEZPtr object = openStorage(offlineURL(file)).open(*nQZPlatform::parseGuid(*id), status);
  EXPECT_EQ(object.get(kNumber, status), 1u);
  EXPECT_EQ(object.get(kLargeText, status).size(), 512 * 1024u);
  EXPECT_TRUE(status.ok());
}

// How many objects the file holds a kNumber for.
i64 numbersIn(const fs::path& file) {
  sqlite3* database = nullptr;
  sqlite3_stmt* query = nullptr;
  i64 count = -1;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(database, "SELECT count(*) FROM attributes WHERE attribute = ?", -1, &query, nullptr) ==
          SQLITE_OK &&
      sqlite3_bind_int64(query, 1, kNumber.id) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
    count = sqlite3_column_int64(query, 0);
  }
  sqlite3_finalize(query);
  sqlite3_close(database);
  return count;
}

// Memory may run out at any step of a commit. That commit fails alone and whole: the file holds none of it, is left in
// no transaction and locked for no one, so the next commit goes through, of this configuration and of another.
TEST(StorageFiles, CommitsAgainAfterACommitThatRanOutOfMemory) {
  const fs::path file = scratchDirectory() / "memory.db";
  const IksvStorageEZPtr storage = openStorage(offlineURL(file));
  const IksvStorageEZPtr second = openStorage(offlineURL(file));
  i64 committed = 0;
  for (u64 after = 0; committed == 0; ++after) {
    tStatus2 status;
    storage.create(kKetra16, status).set(kNumber, static_cast<u32>(after), status);
    ASSERT_TRUE(status.ok());
    {
      const tFailingAllocations failing(1, after);
      storage.commit(status);
    }
    if (status.ok()) {
      ++committed;
    } else {
      EXPECT_EQ(status.code(), kErrorOutOfMemory) << after;
      tStatus2 reverting;
      storage.revert(reverting);
    }
    EXPECT_EQ(numbersIn(file), committed) << "after a commit that ran out of memory at allocation " << after;

    tStatus2 other;
    second.create(kKetra16, other);
    second.commit(other);
    ASSERT_TRUE(other.ok()) << "after a commit that ran out of memory at allocation " << after << ": " << other.code();
  }
}

}  // namespace
}  // namespace nQZTest
