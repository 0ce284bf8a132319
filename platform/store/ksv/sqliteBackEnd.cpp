// The local back end: one SQLite file in WAL mode with synchronous=FULL, so that a commit that has returned survives a
// kill or a power cut, and one that has not leaves nothing behind.
//
// Every row carries the revision of the commit that wrote it, and deletions leave a row of their own, so "what changed
// since revision r" is three range reads on indexes and grows with the changes, not with the storage.
#include <fcntl.h>
#include <qzplatform/guid.h>
#include <qzplatform/traceLine.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "backEnd.h"

namespace nQZStore {
namespace {

// 'QZKV' in the header's application field tells our files from those of other programs.
constexpr u32 kApplicationID = 0x515A4B56;
constexpr u32 kFormat = 1;

constexpr const char* kSchema = R"(
  PRAGMA application_id = 1364872022;
  PRAGMA user_version = 1;
  CREATE TABLE state(revision INTEGER NOT NULL);
  INSERT INTO state VALUES(0);
  CREATE TABLE objects(sequence INTEGER PRIMARY KEY AUTOINCREMENT, id BLOB NOT NULL UNIQUE, class BLOB NOT NULL,
                       created INTEGER NOT NULL);
  CREATE INDEX objectsByRevision ON objects(created);
  CREATE INDEX objectsByClass ON objects(class);
  CREATE TABLE attributes(object INTEGER NOT NULL, attribute INTEGER NOT NULL, value BLOB NOT NULL,
                          revision INTEGER NOT NULL, PRIMARY KEY(object, attribute)) WITHOUT ROWID;
  CREATE INDEX attributesByRevision ON attributes(revision);
  CREATE TABLE deleted(id BLOB PRIMARY KEY, class BLOB NOT NULL, revision INTEGER NOT NULL);
  CREATE INDEX deletedByRevision ON deleted(revision);
)";
static_assert(kApplicationID == 1364872022);

void trace(const std::string& path, std::string_view what) {
  nQZPlatform::traceLine("ksv", path + ": " + std::string(what));
}

u32 bigEndian(const u8* bytes, int size) {
  u32 value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
  return value;
}

// A descriptor of a storage's file, for its header, its writers' queue and its identity, shared by every back end of
// this process on that file. POSIX locks belong to the process, so closing any descriptor of the file drops every lock
// that the process holds on it, SQLite's too, while SQLite goes on as if it held them. The last connection of another
// process to close would then take itself for the last of all, and delete the log and its index from under this
// process's connections, which would never see a commit again. A process may well reach one file through two back
// ends: a daemon serves the configuration that its own sessions use. So the file is opened once per process, and closed
// only when the last back end on it has closed its connection.
class tStorageFile {
 public:
  explicit tStorageFile(const std::string& path);
  tStorageFile(const tStorageFile&) = delete;
  tStorageFile& operator=(const tStorageFile&) = delete;
  ~tStorageFile();

  // Negative, with errno set, when the file cannot be opened.
  int descriptor() const { return _descriptor; }
  // The device and the inode.
  const std::string& identity() const { return _identity; }
  // A lock of the file is one for the whole process, as its descriptor is, so it keeps out the writers of other
  // processes only. Those of this one take turns here while one of them holds it.
  std::mutex& writers() const { return *_writers; }

 private:
  struct tHeld {
    int descriptor = -1;
    // Opened when this process held the file already, as when it was put in the place of another while it was being
    // opened. Closed with the first.
    std::vector<int> spare;
    size_t users = 0;
    std::mutex writers;
  };
  static std::map<std::string, tHeld>& held() {
    static auto* files = new std::map<std::string, tHeld>;
    return *files;
  }
  static std::string identityOf(const struct stat& about) {
    return std::to_string(about.st_dev) + "-" + std::to_string(about.st_ino);
  }

  int _descriptor = -1;
  std::string _identity;
  std::mutex* _writers = nullptr;
};

std::mutex gStorageFilesLock;

tStorageFile::tStorageFile(const std::string& path) {
  std::lock_guard lock(gStorageFilesLock);
  struct stat about{};
  auto found = ::stat(path.c_str(), &about) == 0 ? held().find(identityOf(about)) : held().end();
  if (found == held().end()) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    if (::fstat(file, &about) != 0) {
      ::close(file);
      return;
    }
    found = held().try_emplace(identityOf(about)).first;
    (found->second.users == 0 ? found->second.descriptor : found->second.spare.emplace_back()) = file;
  }
  ++found->second.users;
  _descriptor = found->second.descriptor;
  _identity = found->first;
  _writers = &found->second.writers;
}

tStorageFile::~tStorageFile() {
  if (_descriptor < 0) return;
  std::lock_guard lock(gStorageFilesLock);
  const auto found = held().find(_identity);
  if (--found->second.users != 0) return;
  ::close(found->second.descriptor);
  for (const int spare : found->second.spare) ::close(spare);
  held().erase(found);
}

// Looks at the header only, so that a file that is not ours is never handed to SQLite, which might write to it.
// Gives nothing for a file that looks sound.
std::optional<std::string> problemWithHeader(int file) {
  struct stat about{};
  std::array<u8, 100> header{};
  const bool read = ::fstat(file, &about) == 0 && ::pread(file, header.data(), header.size(), 0) == 100;

  if (!read) return "is damaged: it is too short to be a storage";
  if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return "is no storage";
  if (bigEndian(&header[68], 4) != kApplicationID) return "belongs to another program";
  if (bigEndian(&header[60], 4) > kFormat) return "is of a newer format than this store reads";
  if (bigEndian(&header[60], 4) != kFormat || header[18] != 2 || header[19] != 2)
    return "is damaged: its header is wrong";

  u32 pageSize = bigEndian(&header[16], 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return "is damaged: its header is wrong";
  const u64 size = static_cast<u64>(about.st_size);
  // The page count in the header holds when the header says so; pages written since may be in the log beside it.
  const bool countHolds = bigEndian(&header[92], 4) == bigEndian(&header[24], 4);
  if (size % pageSize != 0 || (countHolds && size < u64{bigEndian(&header[28], 4)} * pageSize)) {
    return "is damaged: it is shorter than its header says";
  }
  return std::nullopt;
}

class tStatement {
 public:
  tStatement() = default;
  tStatement(const tStatement&) = delete;
  tStatement& operator=(const tStatement&) = delete;
  ~tStatement() { sqlite3_finalize(_statement); }

  int prepare(sqlite3* database, const char* sql) {
    return sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &_statement, nullptr);
  }

  tStatement& bind(int index, i64 value) {
    sqlite3_bind_int64(_statement, index, value);
    return *this;
  }
  tStatement& bind(int index, const _GUID& id) {
    sqlite3_bind_blob(_statement, index, &id, sizeof id, SQLITE_TRANSIENT);
    return *this;
  }
  tStatement& bind(int index, const std::vector<u8>& bytes) {
    // A zero-length blob must not become NULL.
    sqlite3_bind_blob(_statement, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                      static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }

  // SQLITE_ROW or SQLITE_DONE, else a failure.
  int step() { return sqlite3_step(_statement); }
  void reset() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }

  i64 number(int column) const { return sqlite3_column_int64(_statement, column); }
  bool guid(int column, _GUID& id) const {
    if (sqlite3_column_bytes(_statement, column) != sizeof id) return false;
    std::memcpy(&id, sqlite3_column_blob(_statement, column), sizeof id);
    return true;
  }
  bool value(int column, tKind kind, tValue& value) const {
    const void* bytes = sqlite3_column_blob(_statement, column);
    return decode(kind, static_cast<const u8*>(bytes), static_cast<size_t>(sqlite3_column_bytes(_statement, column)),
                  value);
  }

 private:
  sqlite3_stmt* _statement = nullptr;
};

// Resets a statement at the end of a scope, so that it holds no read lock.
class tRun {
 public:
  explicit tRun(tStatement& statement) : _statement(statement) {}
  ~tRun() { _statement.reset(); }
  tStatement* operator->() { return &_statement; }

 private:
  tStatement& _statement;
};

// Ends a transaction that is still open when it goes out of scope, as after an exception such as running out of
// memory: an open transaction would fail every later one of the connection, and a write transaction would keep the
// file locked for every other writer.
class tTransactionGuard {
 public:
  explicit tTransactionGuard(sqlite3* database) : _database(database) {}
  tTransactionGuard(const tTransactionGuard&) = delete;
  tTransactionGuard& operator=(const tTransactionGuard&) = delete;
  ~tTransactionGuard() {
    if (sqlite3_get_autocommit(_database) == 0) sqlite3_exec(_database, "ROLLBACK", nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* _database;
};

HRESULT resultOf(int code) {
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return S_OK;
    case SQLITE_FULL:
      return kKSVStorageFull;
    case SQLITE_NOMEM:
      return E_OUTOFMEMORY;
    default:
      return E_FAIL;
  }
}

class tSQLiteBackEnd final : public tBackEnd {
 public:
  tSQLiteBackEnd(std::string path, bool create) : _path(std::move(path)), _create(create) {}

  ~tSQLiteBackEnd() override {
    _statements.clear();
    _keyStatements.clear();
    if (_database != nullptr) {
      if (_refused) sqlite3_db_config(_database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_close_v2(_database);
    }
  }

  HRESULT open() {
    if (::access(_path.c_str(), F_OK) != 0 && errno == ENOENT) {
      if (!_create) return refuse("does not exist");
      if (const HRESULT result = create(); result < 0) return result;
    }
    _file = std::make_unique<tStorageFile>(_path);
    if (_file->descriptor() < 0) return refuse("cannot be read: " + std::string(std::strerror(errno)));
    if (const auto problem = problemWithHeader(_file->descriptor())) return refuse(*problem);

    if (sqlite3_open_v2(_path.c_str(), &_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      return refuse("cannot be opened: " + std::string(sqlite3_errmsg(_database)));
    }
    sqlite3_extended_result_codes(_database, 1);
    sqlite3_busy_timeout(_database, 60'000);
    if (sqlite3_exec(_database, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
      return refuse("cannot be opened: " + std::string(sqlite3_errmsg(_database)));
    }
    if (!prepareAll()) return refuse("is damaged or not a storage: " + std::string(sqlite3_errmsg(_database)));
    return findClassIndex();
  }

  std::string identity() const override { return _file->identity(); }

  HRESULT load(tLoader& loader, u64& revision) override {
    revision = 0;
    const HRESULT result = readAll(loader, revision);
    if (result >= 0 || result == E_OUTOFMEMORY) return result;
    return refuse("is damaged: " + std::string(sqlite3_errmsg(_database)));
  }

  HRESULT revision(u64& revision) override {
    if (!_byClass) return E_NOTIMPL;
    revision = 0;
    if (run(kBegin) != SQLITE_OK) return failure();
    const tTransactionGuard open(_database);
    HRESULT result = currentRevision(revision);
    // The objects are read later, so walking the pages that hold them, and the identity and class of each, is what
    // tells a damaged file now: an object whose class cannot be read would be missing from its class's queries.
    bool malformed = false;
    if (result >= 0) {
      tRun count(_statements[kObjectPages]);
      if (count->step() != SQLITE_ROW) {
        result = failure();
      } else if (count->number(0) != 0) {
        malformed = true;
        result = E_FAIL;
      }
    }
    run(result < 0 ? kRollback : kCommit);
    if (result >= 0 || result == E_OUTOFMEMORY) return result;
    if (malformed) return refuse("is damaged: an object has a malformed identity or class");
    return refuse("is damaged: " + std::string(sqlite3_errmsg(_database)));
  }

  HRESULT objectsOf(const std::vector<_GUID>* classes, u64 revision, std::vector<tCommitted>& caughtUp,
                    tLoader& loader) override {
    caughtUp.clear();
    if (run(kBegin) != SQLITE_OK) return failure();
    const tTransactionGuard open(_database);
    u64 newest = 0;
    HRESULT result = currentRevision(newest);
    if (result >= 0 && newest != revision) result = readChanges(revision, caughtUp);
    if (result >= 0 && classes == nullptr) result = readObjects(loader);
    for (size_t i = 0; result >= 0 && classes != nullptr && i < classes->size(); ++i) {
      result = readObjectsOf((*classes)[i], loader);
    }
    if (result < 0 && result != E_OUTOFMEMORY) traceFailedRead("a stored object's GUID or class does not read as one");
    run(result < 0 ? kRollback : kCommit);
    return result;
  }

  HRESULT valuesOf(u64 revision, const std::vector<u64>& sequences, std::vector<tCommitted>& caughtUp,
                   std::vector<std::vector<tEntry>>& values) override {
    caughtUp.clear();
    values.assign(sequences.size(), {});
    // One read transaction, so that the values and the commits that lead up to them are of one moment.
    if (run(kBegin) != SQLITE_OK) return failure();
    const tTransactionGuard open(_database);
    u64 newest = 0;
    HRESULT result = currentRevision(newest);
    if (result >= 0 && newest != revision) result = readChanges(revision, caughtUp);
    for (size_t i = 0; result >= 0 && i < sequences.size(); ++i) {
      result = readValues(static_cast<i64>(sequences[i]), values[i]);
    }
    if (result < 0 && result != E_OUTOFMEMORY) traceFailedRead("a stored value does not read as its kind");
    run(result < 0 ? kRollback : kCommit);
    return result;
  }

  HRESULT changesSince(u64 revision, std::vector<tCommitted>& commits) override {
    commits.clear();
    if (run(kBegin) != SQLITE_OK) return failure();
    const tTransactionGuard open(_database);
    const HRESULT result = readChanges(revision, commits);
    run(result < 0 ? kRollback : kCommit);
    return result;
  }

  HRESULT apply(u64 revision, const std::vector<tStep>& steps, const std::vector<tBlock>&,
                std::vector<tCommitted>& caughtUp, tCommitted& mine) override {
    return applyWith(nullptr, revision, steps, caughtUp, mine);
  }

  HRESULT applyOnce(const _GUID& key, u64 revision, const std::vector<tStep>& steps, std::vector<tCommitted>& caughtUp,
                    tCommitted& mine) override {
    return applyWith(&key, revision, steps, caughtUp, mine);
  }

 private:
  // How many revisions a key is kept for: far longer than a client takes to send a commit again.
  static constexpr i64 kKeptKeys = 100'000;
  static constexpr u64 kPruneEvery = 1'000;

  HRESULT applyWith(const _GUID* key, u64 revision, const std::vector<tStep>& steps, std::vector<tCommitted>& caughtUp,
                    tCommitted& mine) {
    caughtUp.clear();
    mine = {};
    // Writers queue on a lock of their own, so that none of them ever meets a busy database.
    tFileLock queue(*_file);
    if (key != nullptr) {
      if (const HRESULT prepared = prepareKeys(); prepared < 0) return prepared;
    }
    if (int code = exec("BEGIN IMMEDIATE"); code != SQLITE_OK) return failure(code);
    const tTransactionGuard open(_database);

    HRESULT result = readChanges(revision, caughtUp);
    u64 newest = 0;
    if (result >= 0) result = currentRevision(newest);
    bool appliedBefore = false;
    if (result >= 0 && key != nullptr) result = findKey(*key, appliedBefore);
    if (result >= 0 && !appliedBefore) {
      mine.revision = newest + 1;
      result = write(steps, mine);
    }
    const bool changed = !mine.created.empty() || !mine.writes.empty() || !mine.deleted.empty();
    if (result >= 0 && changed && key != nullptr) result = recordKey(*key, mine.revision);
    if (result >= 0 && changed) {
      tRun update(_statements[kSetRevision]);
      update->bind(1, static_cast<i64>(mine.revision));
      result = update->step() == SQLITE_DONE ? S_OK : failure();
    }
    if (result >= 0 && changed) {
      if (const int code = exec("COMMIT"); code != SQLITE_OK) result = failure(code);
    }
    if (result < 0 || !changed) {
      if (sqlite3_get_autocommit(_database) == 0) exec("ROLLBACK");
      const u64 newestSeen = caughtUp.empty() ? revision : caughtUp.back().revision;
      mine = {};
      mine.revision = result < 0 ? 0 : std::max(newest, newestSeen);
    }
    return result >= 0 && appliedBefore ? S_FALSE : result;
  }

  // The keys of the commits that clients may send again live in a table that only a served storage has. It is made,
  // and its statements prepared, on the first commit with a key.
  HRESULT prepareKeys() {
    if (!_keyStatements.empty()) return S_OK;
    if (exec("CREATE TABLE IF NOT EXISTS commitKeys(key BLOB PRIMARY KEY, revision INTEGER NOT NULL)") != SQLITE_OK) {
      return failure();
    }
    std::vector<tStatement> statements(3);
    if (statements[0].prepare(_database, "SELECT revision FROM commitKeys WHERE key = ?1") != SQLITE_OK ||
        statements[1].prepare(_database, "INSERT INTO commitKeys(key, revision) VALUES(?1, ?2)") != SQLITE_OK ||
        statements[2].prepare(_database, "DELETE FROM commitKeys WHERE revision < ?1") != SQLITE_OK) {
      return failure();
    }
    _keyStatements = std::move(statements);
    return S_OK;
  }

  HRESULT findKey(const _GUID& key, bool& found) {
    found = false;
    tRun find(_keyStatements[0]);
    find->bind(1, key);
    const int code = find->step();
    if (code != SQLITE_ROW && code != SQLITE_DONE) return failure(code);
    found = code == SQLITE_ROW;
    return S_OK;
  }

  HRESULT recordKey(const _GUID& key, u64 revision) {
    tRun record(_keyStatements[1]);
    record->bind(1, key).bind(2, static_cast<i64>(revision));
    if (record->step() != SQLITE_DONE) return failure();
    // Old keys go now and then, not with every commit.
    if (revision % kPruneEvery != 0) return S_OK;
    tRun prune(_keyStatements[2]);
    prune->bind(1, static_cast<i64>(revision) - kKeptKeys);
    return prune->step() == SQLITE_DONE ? S_OK : failure();
  }

  enum tWhich {
    kBegin,
    kCommit,
    kRollback,
    kRevision,
    kSetRevision,
    kObjectCount,
    kAllObjects,
    kObjectsOfClass,
    kObjectPages,
    kValuesOf,
    kCreatedSince,
    kWrittenSince,
    kDeletedSince,
    kSequenceOf,
    kValueOf,
    kInsertObject,
    kWriteValue,
    kDeleteValues,
    kDeleteObject,
    kRecordDeletion,
    kCount
  };

  class tFileLock {
   public:
    explicit tFileLock(const tStorageFile& file) : _turn(file.writers()), _file(file.descriptor()) {
      while (::flock(_file, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    ~tFileLock() { ::flock(_file, LOCK_UN); }

   private:
    // Taken first and given up last.
    std::lock_guard<std::mutex> _turn;
    int _file;
  };

  bool prepareAll() {
    static constexpr std::array<const char*, kCount> kSQL = {
        "BEGIN",
        "COMMIT",
        "ROLLBACK",
        "SELECT revision FROM state",
        "UPDATE state SET revision = ?1",
        "SELECT count(*) FROM objects",
        "SELECT sequence, id, class FROM objects ORDER BY sequence",
        "SELECT sequence, id FROM objects WHERE class = ?1 ORDER BY sequence",
        "SELECT count(*) FROM objects NOT INDEXED WHERE coalesce(length(CAST(id AS BLOB)), 0) != 16 "
        "OR coalesce(length(CAST(class AS BLOB)), 0) != 16",
        "SELECT attribute, value, revision FROM attributes WHERE object = ?1 ORDER BY attribute",
        "SELECT id, class, sequence, created FROM objects WHERE created > ?1 ORDER BY created, sequence",
        "SELECT o.id, a.attribute, a.value, a.revision FROM attributes AS a JOIN objects AS o ON o.sequence = a.object "
        "WHERE a.revision > ?1",
        "SELECT id, class, revision FROM deleted WHERE revision > ?1",
        "SELECT sequence, class FROM objects WHERE id = ?1",
        "SELECT value, revision FROM attributes WHERE object = ?1 AND attribute = ?2",
        "INSERT INTO objects(id, class, created) VALUES(?1, ?2, ?3)",
        "INSERT OR REPLACE INTO attributes(object, attribute, value, revision) VALUES(?1, ?2, ?3, ?4)",
        "DELETE FROM attributes WHERE object = ?1",
        "DELETE FROM objects WHERE sequence = ?1",
        "INSERT OR REPLACE INTO deleted(id, class, revision) VALUES(?1, ?2, ?3)",
    };
    _statements = std::vector<tStatement>(kCount);
    for (int i = 0; i < kCount; ++i) {
      if (_statements[i].prepare(_database, kSQL[i]) != SQLITE_OK) return false;
    }
    return true;
  }

  // A new file is made whole beside its place and then linked there, so that no process ever finds half of one.
  HRESULT create() {
    const std::string draft =
        _path + ".new-" + std::to_string(::getpid()) + "-" + nQZPlatform::toString(nQZPlatform::generateGUID());
    sqlite3* database = nullptr;
    int code = sqlite3_open_v2(draft.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(database, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(database, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(database, kSchema, nullptr, nullptr, nullptr);
    const std::string message = database != nullptr ? sqlite3_errmsg(database) : "no memory";
    if (sqlite3_close(database) != SQLITE_OK && code == SQLITE_OK) code = SQLITE_ERROR;

    bool linked = false;
    if (code == SQLITE_OK) {
      // Closed before it is linked: after that it would be a descriptor of the storage, which another back end of this
      // process may have opened by the time that it closed.
      const int file = ::open(draft.c_str(), O_RDONLY | O_CLOEXEC);
      const bool synced = file >= 0 && ::fsync(file) == 0;
      if (file >= 0) ::close(file);
      linked = synced && ::link(draft.c_str(), _path.c_str()) == 0;
    }
    const int linkError = errno;
    ::unlink(draft.c_str());
    ::unlink((draft + "-wal").c_str());
    ::unlink((draft + "-shm").c_str());
    if (code != SQLITE_OK) {
      trace(_path, "cannot be created: " + message);
      return resultOf(code) < 0 ? resultOf(code) : E_FAIL;
    }
    // Another process may have been quicker; then its file holds.
    if (!linked && linkError != EEXIST) {
      trace(_path, "cannot be created: " + std::string(std::strerror(linkError)));
      return E_FAIL;
    }
    return S_OK;
  }

  HRESULT refuse(const std::string& why) {
    _refused = true;
    trace(_path, why);
    return E_FAIL;
  }

  // Objects and values are read long after the file was opened, so a damaged part of it is named when it is met.
  // SQLite reports nothing wrong when it read a row that does not decode, and then the trace says `undecodable`.
  void traceFailedRead(const char* undecodable) {
    const int code = sqlite3_errcode(_database) & 0xFF;
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
      trace(_path, std::string("is damaged: ") + undecodable);
    } else {
      trace(_path, std::string(code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? "is damaged: " : "cannot be read: ") +
                       sqlite3_errmsg(_database));
    }
  }

  int exec(const char* sql) { return sqlite3_exec(_database, sql, nullptr, nullptr, nullptr); }
  // Runs a prepared statement that gives no rows, such as the ends of a read transaction, which come often.
  int run(tWhich which) {
    tRun statement(_statements[which]);
    const int code = statement->step();
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }

  HRESULT failure(int code = SQLITE_ERROR) {
    const HRESULT result = resultOf(code == SQLITE_ERROR ? sqlite3_extended_errcode(_database) : code);
    return result < 0 ? result : E_FAIL;
  }

  HRESULT currentRevision(u64& revision) {
    tRun read(_statements[kRevision]);
    if (read->step() != SQLITE_ROW) return failure();
    revision = static_cast<u64>(read->number(0));
    return S_OK;
  }

  HRESULT readAll(tLoader& loader, u64& revision) {
    if (exec("BEGIN") != SQLITE_OK) return failure();
    const tTransactionGuard open(_database);
    HRESULT result = currentRevision(revision);
    if (result >= 0) result = readObjects(loader);
    exec(result < 0 ? "ROLLBACK" : "COMMIT");
    return result;
  }

  HRESULT readObjects(tLoader& loader) {
    {
      tRun count(_statements[kObjectCount]);
      if (count->step() != SQLITE_ROW) return failure();
      loader.expect(static_cast<size_t>(count->number(0)));
    }
    tRun objects(_statements[kAllObjects]);
    int code = SQLITE_ROW;
    while ((code = objects->step()) == SQLITE_ROW) {
      _GUID id{};
      _GUID classID{};
      if (!objects->guid(1, id) || !objects->guid(2, classID)) return E_FAIL;
      loader.object(id, classID, static_cast<u64>(objects->number(0)));
    }
    return code == SQLITE_DONE ? S_OK : failure(code);
  }

  HRESULT readObjectsOf(const _GUID& classID, tLoader& loader) {
    tRun objects(_statements[kObjectsOfClass]);
    objects->bind(1, classID);
    int code = SQLITE_ROW;
    while ((code = objects->step()) == SQLITE_ROW) {
      _GUID id{};
      if (!objects->guid(1, id)) return E_FAIL;
      loader.object(id, classID, static_cast<u64>(objects->number(0)));
    }
    return code == SQLITE_DONE ? S_OK : failure(code);
  }

  // Files made before objects were indexed by class are read whole at the start, as the objects of a class cannot be
  // found there without reading every other.
  HRESULT findClassIndex() {
    tStatement find;
    if (find.prepare(_database, "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = 'objectsByClass'") !=
        SQLITE_OK) {
      return refuse("is damaged or not a storage: " + std::string(sqlite3_errmsg(_database)));
    }
    const int code = find.step();
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
      return refuse("is damaged or not a storage: " + std::string(sqlite3_errmsg(_database)));
    }
    _byClass = code == SQLITE_ROW;
    return S_OK;
  }

  HRESULT readValues(i64 sequence, std::vector<tEntry>& entries) {
    entries.clear();
    tRun values(_statements[kValuesOf]);
    values->bind(1, sequence);
    int code = SQLITE_ROW;
    while ((code = values->step()) == SQLITE_ROW) {
      tEntry& entry = entries.emplace_back();
      entry.attribute = static_cast<u32>(values->number(0));
      entry.revision = static_cast<u64>(values->number(2));
      if (!values->value(1, kindOf(entry.attribute), entry.value)) return E_FAIL;
    }
    return code == SQLITE_DONE ? S_OK : failure(code);
  }

  HRESULT readChanges(u64 revision, std::vector<tCommitted>& commits) {
    std::map<u64, tCommitted> byRevision;
    const auto commitOf = [&](i64 number) -> tCommitted& {
      tCommitted& commit = byRevision[static_cast<u64>(number)];
      commit.revision = static_cast<u64>(number);
      return commit;
    };
    int code = SQLITE_ROW;
    {
      tRun created(_statements[kCreatedSince]);
      created->bind(1, static_cast<i64>(revision));
      while ((code = created->step()) == SQLITE_ROW) {
        tCommitted::tCreated object;
        object.sequence = static_cast<u64>(created->number(2));
        if (!created->guid(0, object.id) || !created->guid(1, object.classID)) return E_FAIL;
        commitOf(created->number(3)).created.push_back(object);
      }
      if (code != SQLITE_DONE) return failure(code);
    }
    {
      tRun written(_statements[kWrittenSince]);
      written->bind(1, static_cast<i64>(revision));
      while ((code = written->step()) == SQLITE_ROW) {
        tCommitted::tWrite write;
        write.attribute = static_cast<u32>(written->number(1));
        if (!written->guid(0, write.object) || !written->value(2, kindOf(write.attribute), write.value)) return E_FAIL;
        commitOf(written->number(3)).writes.push_back(std::move(write));
      }
      if (code != SQLITE_DONE) return failure(code);
    }
    {
      tRun deleted(_statements[kDeletedSince]);
      deleted->bind(1, static_cast<i64>(revision));
      while ((code = deleted->step()) == SQLITE_ROW) {
        tCommitted::tDeleted object;
        if (!deleted->guid(0, object.id) || !deleted->guid(1, object.classID)) return E_FAIL;
        commitOf(deleted->number(2)).deleted.push_back(object);
      }
      if (code != SQLITE_DONE) return failure(code);
    }
    for (auto& [number, commit] : byRevision) commits.push_back(std::move(commit));
    return S_OK;
  }

  struct tFound {
    i64 sequence = 0;
    _GUID classID{};
  };

  HRESULT find(const _GUID& id, std::optional<tFound>& found) {
    found.reset();
    tRun read(_statements[kSequenceOf]);
    read->bind(1, id);
    const int code = read->step();
    if (code == SQLITE_DONE) return S_OK;
    tFound object;
    if (code != SQLITE_ROW || !read->guid(1, object.classID)) return failure(code);
    object.sequence = read->number(0);
    found = object;
    return S_OK;
  }

  // The stored list and its revision; an empty list of revision 0 when none was written.
  HRESULT readList(i64 sequence, u32 attribute, tList& list, u64& revision) {
    list.clear();
    revision = 0;
    tRun read(_statements[kValueOf]);
    read->bind(1, sequence).bind(2, attribute);
    const int code = read->step();
    if (code == SQLITE_DONE) return S_OK;
    tValue value;
    if (code != SQLITE_ROW || !read->value(0, tKind::kList, value)) return failure(code);
    list = std::get<tList>(std::move(value));
    revision = static_cast<u64>(read->number(1));
    return S_OK;
  }

  HRESULT store(i64 sequence, const _GUID& object, u32 attribute, tValue value, u64 revision,
                std::map<std::pair<_GUID, u32>, tValue>& writes) {
    tRun write(_statements[kWriteValue]);
    write->bind(1, sequence).bind(2, attribute).bind(3, encode(value)).bind(4, static_cast<i64>(revision));
    if (write->step() != SQLITE_DONE) return failure();
    writes[{object, attribute}] = std::move(value);
    return S_OK;
  }

  HRESULT write(const std::vector<tStep>& steps, tCommitted& mine) {
    std::map<std::pair<_GUID, u32>, tValue> writes;
    for (const tStep& step : steps) {
      if (step.what == tStep::kCreate) {
        tRun insert(_statements[kInsertObject]);
        insert->bind(1, step.object).bind(2, step.classID).bind(3, static_cast<i64>(mine.revision));
        if (insert->step() != SQLITE_DONE) return failure();
        mine.created.push_back({step.object, step.classID, static_cast<u64>(sqlite3_last_insert_rowid(_database))});
        continue;
      }

      std::optional<tFound> object;
      if (const HRESULT result = find(step.object, object); result < 0) return result;
      // What another commit deleted stays deleted.
      if (!object) continue;

      if (step.what == tStep::kDelete) {
        tRun values(_statements[kDeleteValues]);
        tRun row(_statements[kDeleteObject]);
        tRun record(_statements[kRecordDeletion]);
        values->bind(1, object->sequence);
        row->bind(1, object->sequence);
        record->bind(1, step.object).bind(2, object->classID).bind(3, static_cast<i64>(mine.revision));
        if (values->step() != SQLITE_DONE || row->step() != SQLITE_DONE || record->step() != SQLITE_DONE) {
          return failure();
        }
        std::erase_if(writes, [&](const auto& write) { return write.first.first == step.object; });
        mine.deleted.push_back({step.object, object->classID});
        continue;
      }

      tValue value = step.value;
      if (step.what != tStep::kSet) {
        tList list;
        u64 revision = 0;
        if (const HRESULT result = readList(object->sequence, step.attribute, list, revision); result < 0)
          return result;
        if (step.what == tStep::kReplaceList && revision > step.seenRevision) return kKSVListConflict;
        const auto held = std::find(list.begin(), list.end(), step.member);
        if (step.what == tStep::kAdd && held == list.end()) list.push_back(step.member);
        if (step.what == tStep::kRemove && held != list.end()) list.erase(held);
        if (step.what != tStep::kReplaceList) value = std::move(list);
      }
      if (const HRESULT result =
              store(object->sequence, step.object, step.attribute, std::move(value), mine.revision, writes);
          result < 0) {
        return result;
      }
    }
    for (auto& [where, value] : writes) mine.writes.push_back({where.first, where.second, std::move(value)});
    return S_OK;
  }

  std::string _path;
  const bool _create;
  std::unique_ptr<tStorageFile> _file;
  sqlite3* _database = nullptr;
  std::vector<tStatement> _statements;
  std::vector<tStatement> _keyStatements;
  bool _refused = false;
  // Whether the file indexes its objects by class.
  bool _byClass = false;
};

}  // namespace

HRESULT openSQLiteBackEnd(const std::string& path, std::unique_ptr<tBackEnd>& backEnd, bool create) {
  auto opened = std::make_unique<tSQLiteBackEnd>(path, create);
  const HRESULT result = opened->open();
  if (result >= 0) backEnd = std::move(opened);
  return result;
}

}  // namespace nQZStore
