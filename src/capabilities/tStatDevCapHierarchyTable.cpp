// The capability class table of the process: the capability files that it loads, the hierarchy of their classes, and
// the lookup of a class attribute up that hierarchy. Built on first use; once published, it never changes.
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/home.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "foundation/operation.h"
#include "foundation/qzabex/quarks/tLibrary.h"

namespace nQZORVEX100 {
namespace {

namespace fs = std::filesystem;
using nQZABEX000::tLibrary;

constexpr tErrorUnit kUnit{"tStatDevCapHierarchyTable"};
constexpr char16_t kNoContext[] = u"";
// Room for the classes of a large installation from the start.
constexpr size_t kBucketHint = 100;

struct tEntry {
  const tLibrary* library;
  tGetAllClasses* getAllClasses;
  tGetClassAttribute* getClassAttribute;
  tGetFileAttribute* getFileAttribute;
};

bool sameName(const fs::path& a, const fs::path& b) {
  return nQZHOVA100::compareCaseInsensitive(a.u16string(), b.u16string()) == 0;
}

// The listed name that is the same as this one without regard to case, or null.
const fs::path* findName(const std::vector<fs::path>& names, const fs::path& name) {
  const auto found =
      std::find_if(names.begin(), names.end(), [&](const fs::path& other) { return sameName(other, name); });
  return found != names.end() ? &*found : nullptr;
}

// The names of the capability files in the folder, in the order of their names. None when the folder is missing.
std::vector<fs::path> capabilityFilesIn(const fs::path& folder, tStatus2& status) {
  std::vector<fs::path> names;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return names;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const fs::path extension = entry->path().extension();
    if (sameName(extension, ".sdc") && !entry->is_directory(error)) names.push_back(entry->path().filename());
  }
  if (error) return kUnit.raise(status, kErrorCannotOpenFile), std::vector<fs::path>();
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

struct tStatDevCapHierarchyTable::tData {
  std::vector<std::unique_ptr<tLibrary>> libraries;
  std::vector<_GUID> allClasses;
  std::unordered_map<_GUID, tEntry> entries{kBucketHint};
  std::unordered_map<_GUID, _GUID> parents{kBucketHint};
  std::unordered_map<_GUID, std::vector<_GUID>> children{kBucketHint};

  void loadFolder(const fs::path& folder, const fs::path& fallback, std::vector<fs::path>& loaded, tStatus2& status);
  void loadFile(const fs::path& file, tStatus2& status);

  // The parent of a class, or the null GUID when the table has none for it.
  _GUID parentOf(const _GUID& classID) const {
    const auto found = parents.find(classID);
    return found != parents.end() ? found->second : kNullGUID;
  }
};

void tStatDevCapHierarchyTable::tData::loadFolder(const fs::path& folder, const fs::path& fallback,
                                                  std::vector<fs::path>& loaded, tStatus2& status) {
  const std::vector<fs::path> names = capabilityFilesIn(folder, status);
  const std::vector<fs::path> fallbackNames = capabilityFilesIn(fallback, status);
  if (status.failed()) return;

  for (const fs::path& name : names) {
    if (findName(loaded, name) != nullptr) continue;
    // One file's failure is its own: the others still load.
    tStatus2 fileStatus;
    loadFile(folder / name, fileStatus);
    if (fileStatus.ok()) {
      loaded.push_back(name);
    } else if (const fs::path* namesake = findName(fallbackNames, name);
               fileStatus.code() == kErrorOldCapabilityFile && namesake != nullptr) {
      // The namesake is opened under its own spelling, since the file system minds the case that names ignore.
      tStatus2 fallbackStatus;
      loadFile(fallback / *namesake, fallbackStatus);
      if (fallbackStatus.ok()) loaded.push_back(name);
    }
  }
}

void tStatDevCapHierarchyTable::tData::loadFile(const fs::path& file, tStatus2& status) {
  auto library = std::make_unique<tLibrary>();
  nQZABEX000::tStatus record;
  library->load(file.u16string(), record);
  if (!library->isLoaded()) return kUnit.raise(status, kErrorLibraryLoad, 857);
  tLibrary& loaded = *libraries.emplace_back(std::move(library));

  const auto find = [&](const char* name) {
    nQZABEX000::tStatus lookup;
    return loaded.getSymbol(name, lookup);
  };
  auto* getAllClasses = reinterpret_cast<tGetAllClasses*>(find("getAllClasses"));
  if (getAllClasses == nullptr) {
    loaded.unload(record);
    return kUnit.raise(status, kErrorLibraryLoad, 882);
  }
  auto* getClassAttribute = reinterpret_cast<tGetClassAttribute*>(find("getClassAttribute"));
  auto* getFileAttribute = reinterpret_cast<tGetFileAttribute*>(find("getFileAttribute"));
  if (getClassAttribute == nullptr || getFileAttribute == nullptr) {
    loaded.unload(record);
    return kUnit.raise(status, kErrorOldCapabilityFile, 902);
  }

  i32 count = 0;
  getAllClasses(&count, nullptr);
  if (count <= 0) return;
  std::vector<_GUID> classes(static_cast<size_t>(count));
  getAllClasses(&count, classes.data());
  classes.resize(static_cast<size_t>(std::clamp<i32>(count, 0, static_cast<i32>(classes.size()))));
  allClasses.insert(allClasses.end(), classes.begin(), classes.end());

  for (const _GUID& classID : classes) {
    entries.try_emplace(classID, tEntry{&loaded, getAllClasses, getClassAttribute, getFileAttribute});
    u32 type = 0;
    u32 size = kScalarSize;
    const void* parent = getClassAttribute(&classID, kNoContext, kParentClassAttribute, &type, &size);
    if (parent == nullptr) continue;
    _GUID parentID;
    std::memcpy(&parentID, parent, sizeof parentID);
    // A class that names itself as its parent is a root.
    if (parentID == classID) continue;
    if (parents.try_emplace(classID, parentID).second) children[parentID].push_back(classID);
  }
}

tStatDevCapHierarchyTable::tStatDevCapHierarchyTable(tStatus2& status) : _data(std::make_unique<tData>()) {
  guarded(status, [&] {
    const fs::path capabilities = nQZPlatform::sharedDirectory() / "Caps";
    const fs::path compatibility = capabilities / "Compat";
    std::vector<fs::path> loaded;
    _data->loadFolder(capabilities, compatibility, loaded, status);
    if (status.ok()) _data->loadFolder(compatibility, compatibility, loaded, status);
  });
}

void tStatDevCapHierarchyTable::destroy(tStatus2& status) noexcept {
  if (!_data) return;
  for (const std::unique_ptr<tLibrary>& library : _data->libraries) {
    nQZABEX000::tStatus record;
    library->unload(record);
    if (record.code < 0) kUnit.raise(status, kErrorLibraryLoad, 47);
  }
  _data.reset();
}

tStatDevCapHierarchyTable::~tStatDevCapHierarchyTable() = default;

u32 tStatDevCapHierarchyTable::isDerivedFrom(const _GUID& a, const _GUID& b, tStatus2& status) const noexcept {
  if (status.failed()) return 0;
  if (b == kNullGUID) return a == kNullGUID ? 1 : 0;
  if (a == b) return 1;
  // A chain longer than the number of classes that have a parent runs in a circle, so it is given up there.
  size_t steps = _data->parents.size();
  for (auto parent = _data->parents.find(a); parent != _data->parents.end() && steps-- > 0;
       parent = _data->parents.find(parent->second)) {
    if (parent->second == b) return 1;
  }
  return 0;
}

void tStatDevCapHierarchyTable::findClassAttributeEntry(const _GUID& classID, tGetClassAttribute*& function,
                                                        tStatus2& status) const noexcept {
  if (status.failed()) return;
  const auto entry = _data->entries.find(classID);
  if (entry == _data->entries.end()) return kUnit.raise(status, kErrorUnknownClass, 1074);
  function = entry->second.getClassAttribute;
}

void tStatDevCapHierarchyTable::findFileAttributeEntry(const _GUID& classID, tGetFileAttribute*& function,
                                                       tStatus2& status) const noexcept {
  if (status.failed()) return;
  const auto entry = _data->entries.find(classID);
  if (entry == _data->entries.end()) return kUnit.raise(status, kErrorUnknownClass, 1103);
  function = entry->second.getFileAttribute;
}

const void* tStatDevCapHierarchyTable::lookupClassAttribute(const _GUID& classID, tAttributeID attribute, u32 type,
                                                            bool isArray, bool inherit, u32& size,
                                                            tStatus2& status) const noexcept {
  // Inconsistent files may make the parents run in a circle; no chain is longer than the classes with a parent.
  size_t steps = _data->parents.size() + 1;
  for (_GUID current = classID; status.ok();) {
    tGetClassAttribute* getClassAttribute = nullptr;
    findClassAttributeEntry(current, getClassAttribute, status);
    if (status.failed()) return nullptr;

    u32 foundType = 0;
    u32 foundSize = kScalarSize;
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): a class without an entry has failed the status above.
    const void* value = getClassAttribute(&current, kNoContext, attribute, &foundType, &foundSize);
    if (value != nullptr) {
      const bool shapeFits = isArray ? static_cast<i32>(foundSize) >= 1 : foundSize == kScalarSize;
      if (!shapeFits) return kUnit.raise(status, kErrorInconsistent, 534), nullptr;
      if (foundType != type) return kUnit.raise(status, kErrorInconsistent, 539), nullptr;
      size = foundSize;
      return value;
    }
    if (isArray && foundSize != kScalarSize) {
      if (foundSize != 0) return kUnit.raise(status, kErrorInconsistent, 549), nullptr;
      size = 0;
      return nullptr;
    }
    if (!inherit) return kUnit.raise(status, kErrorClassAttributeMissing, 576), nullptr;

    // A root is never asked on behalf of the classes below it.
    const _GUID parent = _data->parentOf(current);
    if (parent == kNullGUID || _data->parentOf(parent) == kNullGUID || steps-- == 0) {
      return kUnit.raise(status, kErrorClassAttributeMissing, 572), nullptr;
    }
    current = parent;
  }
  return nullptr;
}

void tStatDevCapHierarchyTable::getSubClassGUIDsFromBaseClass(const _GUID& base, std::vector<_GUID>& classes,
                                                              tStatus2& status) const noexcept {
  if (status.failed() || base == kNullGUID) return;
  guarded(status, [&] {
    std::vector<_GUID> found;
    // Inconsistent files may make the parents run in a circle: each class is taken once, and the base not at all.
    std::unordered_set<_GUID> seen{base};
    std::vector<_GUID> stack{base};
    while (!stack.empty()) {
      const _GUID next = stack.back();
      stack.pop_back();
      const auto below = _data->children.find(next);
      if (below == _data->children.end()) continue;
      for (const _GUID& child : below->second) {
        if (!seen.insert(child).second) continue;
        found.push_back(child);
        stack.push_back(child);
      }
    }
    classes.insert(classes.end(), found.begin(), found.end());
  });
}

void tStatDevCapHierarchyTable::getAllClassGUIDs(std::vector<_GUID>& classes, tStatus2& status) const noexcept {
  guarded(status, [&] { classes = _data->allClasses; });
}

namespace {

// The published table. Readers take no lock: once published, a table never changes.
std::atomic<tStatDevCapHierarchyTable*> publishedTable{nullptr};

std::mutex& createLock() {
  static const tImmortal<std::mutex> lock;
  return *lock;
}

std::mutex& publishLock() {
  static const tImmortal<std::mutex> lock;
  return *lock;
}

}  // namespace

tStatDevCapHierarchyTable* getStatDevCapHierarchyTableInstance(tStatus2& status) noexcept {
  if (status.failed()) return nullptr;
  if (tStatDevCapHierarchyTable* table = publishedTable.load(std::memory_order_acquire)) return table;

  const std::lock_guard creating(createLock());
  if (status.ok() && publishedTable.load(std::memory_order_acquire) == nullptr) {
    std::unique_ptr<tStatDevCapHierarchyTable> table;
    kUnit.guarded(status, 27, [&] { table = std::make_unique<tStatDevCapHierarchyTable>(status); });
    if (status.failed()) {
      // A failed build publishes nothing, so the next call tries again.
      tStatus2 discard;
      if (table) table->destroy(discard);
    } else {
      const std::lock_guard publishing(publishLock());
      publishedTable.store(table.release(), std::memory_order_release);
    }
  }
  return publishedTable.load(std::memory_order_acquire);
}

u32 isType(const _GUID& a, const _GUID& b, tStatus2& status) noexcept {
  const tStatDevCapHierarchyTable* table = getStatDevCapHierarchyTableInstance(status);
  return table != nullptr ? table->isDerivedFrom(a, b, status) : 0;
}

}  // namespace nQZORVEX100

i32 clearCaches() {
  using namespace nQZORVEX100;
  tStatus2 status;
  if (std::unique_ptr<tStatDevCapHierarchyTable> table{publishedTable.exchange(nullptr)}) table->destroy(status);
  return status.code();
}
