#include <fcntl.h>
#include <qzplatform/home.h>
#include <qzplatform/immortal.h>
#include <qzplatform/machineWide.h>
#include <qzplatform/traceLine.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace nQZPlatform {
namespace {

// A name becomes one file name in the home folder, whatever characters it holds: each byte outside a small safe set
// is written as %XX, so no name reaches another folder or another name's file.
std::filesystem::path fileFor(std::string_view name, std::string_view suffix) {
  std::string file;
  for (const char c : name) {
    const bool safe =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' ';
    if (safe) {
      file += c;
    } else {
      file += '%';
      file += "0123456789ABCDEF"[static_cast<u8>(c) >> 4];
      file += "0123456789ABCDEF"[static_cast<u8>(c) & 0xF];
    }
  }
  file += suffix;
  return homeDirectory() / file;
}

int openPrivate(const std::filesystem::path& file) {
  int descriptor;
  do {
    descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

}  // namespace

// One per name in the process. The file lock excludes other processes; the owner and depth make it recursive within
// this one, where the lock itself is held once.
struct tNamedMutex::tState {
  int descriptor = -1;
  std::mutex mutex;
  std::condition_variable released;
  std::thread::id owner;
  u32 depth = 0;
};

tNamedMutex::tNamedMutex(std::string_view name) {
  static tImmortal<std::mutex> mutex;
  static tImmortal<std::map<std::string, std::shared_ptr<tState>, std::less<>>> states;
  const std::lock_guard hold(*mutex);
  auto found = states->find(name);
  if (found == states->end()) {
    auto state = std::make_shared<tState>();
    const std::filesystem::path file = fileFor(name, ".lock");
    state->descriptor = openPrivate(file);
    if (state->descriptor < 0) throw std::system_error(errno, std::generic_category(), file.string());
    found = states->emplace(std::string(name), std::move(state)).first;
  }
  _state = found->second;
}

void tNamedMutex::lock() {
  const auto self = std::this_thread::get_id();
  std::unique_lock hold(_state->mutex);
  if (_state->depth > 0 && _state->owner == self) {
    ++_state->depth;
    return;
  }
  _state->released.wait(hold, [&] { return _state->depth == 0; });
  // The thread owns the mutex within the process before it waits for other processes, so that only one thread of
  // this process ever waits on the file.
  _state->owner = self;
  _state->depth = 1;
  hold.unlock();
  while (flock(_state->descriptor, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // Without the lock nobody is excluded: give up the ownership again.
    const int error = errno;
    hold.lock();
    _state->depth = 0;
    _state->released.notify_one();
    throw std::system_error(error, std::generic_category(), "flock");
  }
}

void tNamedMutex::unlock() noexcept {
  std::unique_lock hold(_state->mutex);
  if (_state->depth == 0 || _state->owner != std::this_thread::get_id()) return;
  if (--_state->depth > 0) return;
  flock(_state->descriptor, LOCK_UN);
  _state->owner = {};
  _state->released.notify_one();
}

tReadWriteLock::tReadWriteLock(std::string_view name, tMode mode) {
  const std::filesystem::path file = fileFor(name, ".rwlock");
  _descriptor = openPrivate(file);
  if (_descriptor < 0) throw std::system_error(errno, std::generic_category(), file.string());
  while (flock(_descriptor, mode == tMode::kWrite ? LOCK_EX : LOCK_SH) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    close(_descriptor);
    throw std::system_error(error, std::generic_category(), "flock");
  }
}

// Closing the description releases its lock.
tReadWriteLock::~tReadWriteLock() { close(_descriptor); }

void* openSharedMemory(std::string_view name, size_t size) noexcept {
  struct tBlock {
    void* address;
    size_t size;
  };
  static tImmortal<std::mutex> mutex;
  static tImmortal<std::map<std::string, tBlock, std::less<>>> blocks;
  try {
    const std::lock_guard hold(*mutex);
    if (const auto found = blocks->find(name); found != blocks->end() && found->second.size >= size) {
      return found->second.address;
    }
    const std::filesystem::path file = fileFor(name, ".shm");
    const int descriptor = openPrivate(file);
    if (descriptor < 0) {
      traceLine("platform", "cannot open " + file.string() + ": " + std::strerror(errno));
      return nullptr;
    }
    // The size is looked at and changed under the file's lock, or a process that asks for less could cut off what
    // another one has just grown and written. New bytes of a file read as zeros.
    struct stat status{};
    void* address = MAP_FAILED;
    int error = 0;
    while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (fstat(descriptor, &status) == 0 &&
        (static_cast<size_t>(status.st_size) >= size || ftruncate(descriptor, static_cast<off_t>(size)) == 0)) {
      address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    }
    error = errno;
    // The mapping keeps the open file alive, and with it the lock, so it is released by hand.
    flock(descriptor, LOCK_UN);
    close(descriptor);
    if (address == MAP_FAILED) {
      traceLine("platform", "cannot map " + file.string() + ": " + std::strerror(error));
      return nullptr;
    }
    (*blocks)[std::string(name)] = {address, size};
    return address;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace nQZPlatform
