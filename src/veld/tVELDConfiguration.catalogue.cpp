// The chassis, module and terminal-block models of the catalogue, kept for the life of the process.
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "session/processState.h"
#include "veld/veldAttributes.h"

namespace nQZORVEX100 {

using namespace nVELD;

namespace {

// A model's display name and its class; the first class with a name keeps it.
using tModelTable = std::unordered_map<tName, _GUID>;
// By the URL of the storage that the models were asked for, as its text stands.
using tModelCache = std::unordered_map<std::u16string, tModelTable>;

tModelCache& chassisModels() {
  static const tImmortal<tModelCache> cache(100);
  return *cache;
}

tModelCache& moduleModels() {
  static const tImmortal<tModelCache> cache(100);
  return *cache;
}

std::unordered_map<u32, _GUID>& modulesByID() {
  static const tImmortal<std::unordered_map<u32, _GUID>> cache(100);
  return *cache;
}

std::unordered_map<u32, _GUID>& terminalBlocksByID() {
  static const tImmortal<std::unordered_map<u32, _GUID>> cache(100);
  return *cache;
}

// What a list of models is made of, and the lines that its failures publish.
struct tModelKind {
  const _GUID& base;
  tModelCache& (*cache)();
  bool modules;
  u32 tableLine;
  u32 cacheLine;
  u32 listLine;
  u32 noTableLine;
  u32 noModelLine;
};

constexpr tModelKind kChassisModels{kVELDChassisCLSID, chassisModels, false, 536, 538, 552, 646, 655};
constexpr tModelKind kModuleModels{kVELDModuleCLSID, moduleModels, true, 609, 609, 624, 672, 681};

// Whether a module model may be offered where the session's devices live: everywhere on this computer, and on
// another host only when its class says so.
bool offeredThere(const tStatDevCapHierarchyTable& table, const _GUID& classID, bool local, tStatus2& status) {
  if (local) return true;
  u32 offered = 1;
  tStatus2 reading;
  table.getClassBoolAttribute(classID, kOfferedOnTargetsClassAttribute.id, offered, reading);
  if (reading.code() != kErrorClassAttributeMissing) status.merge(reading);
  return offered != 0;
}

// Walks the catalogue for the models below the base that are installed, appending their names.
tModelTable findModels(const tTrelConfigurationImpl& session, const tModelKind& kind, std::vector<tName>& names,
                       tStatus2& status) {
  tModelTable models;
  bool local = true;
  if (kind.modules) {
    const std::optional<tName> host = session.getTargetHostname(tStorageMode::kCurrent);
    local = isLocalHost(host ? std::u16string(*host) : std::u16string(), status) != 0;
  }
  const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
  if (table == nullptr) return models;
  std::vector<_GUID> below;
  table->getSubClassGUIDsFromBaseClass(kind.base, below, status);
  for (const _GUID& classID : below) {
    if (!status.ok()) break;
    u32 installed = 0;
    table->getClassU32Attribute(classID, kProductNumberClassAttribute.id, installed, status);
    if (installed == 0 || !offeredThere(*table, classID, local, status)) continue;
    tName name;
    table->getClassStringAttribute(classID, kDisplayNameClassAttribute.id, name, status);
    if (!status.ok()) break;
    kUnit.guarded(status, kind.listLine, [&] { names.push_back(name); });
    kUnit.guarded(status, kind.tableLine, [&] { models.try_emplace(std::move(name), classID); });
  }
  return models;
}

// The models for the session's current storage, found now when none are kept for it. Only a walk that succeeded is
// kept, so that a catalogue that failed once is asked again rather than taken for an empty one.
const tModelTable* modelsFor(const tTrelConfigurationImpl& session, const tModelKind& kind, std::vector<tName>* names,
                             tStatus2& status) {
  const std::u16string url = session.currentStorage().url(status);
  if (!status.ok()) return nullptr;
  tModelCache& cache = kind.cache();
  if (const auto hit = cache.find(url); hit != cache.end()) {
    if (names != nullptr) {
      kUnit.guarded(status, kind.listLine, [&] {
        for (const auto& [name, classID] : hit->second) names->push_back(name);
      });
    }
    return &hit->second;
  }
  std::vector<tName> found;
  tModelTable models = findModels(session, kind, found, status);
  if (names != nullptr)
    kUnit.guarded(status, kind.listLine, [&] { names->insert(names->end(), found.begin(), found.end()); });
  if (!status.ok()) return nullptr;
  return kUnit.guarded(status, kind.cacheLine, [&]() -> const tModelTable* {
    return &cache.insert_or_assign(url, std::move(models)).first->second;
  });
}

void appendModelNames(const tTrelConfigurationImpl& session, const tModelKind& kind, std::vector<tName>& names,
                      tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    const size_t first = names.size();
    modelsFor(session, kind, &names, status);
    kUnit.guarded(status, kind.listLine,
                  [&] { std::sort(names.begin() + static_cast<std::ptrdiff_t>(first), names.end()); });
  });
}

void findModelClass(const tTrelConfigurationImpl& session, const tModelKind& kind, const tName& name, _GUID& classID,
                    tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    const tModelTable* const models = modelsFor(session, kind, nullptr, status);
    if (!status.ok()) return;
    if (models == nullptr) return kUnit.raise(status, kErrorNotFound, kind.noTableLine);
    const auto hit = models->find(name);
    if (hit == models->end()) return kUnit.raise(status, kErrorNotFound, kind.noModelLine);
    classID = hit->second;
  });
}

// The first class below the base whose ID attribute has the value. Only an ID that was found is kept.
void findClassByID(const _GUID& base, tClassAttribute<u32> attribute, std::unordered_map<u32, _GUID>& cache, u32 id,
                   i32 missing, u32 missingLine, _GUID& classID, tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    if (const auto hit = cache.find(id); hit != cache.end()) {
      classID = hit->second;
      return;
    }
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    std::vector<_GUID> classes;
    u32 count = 0;
    table->getClassGUIDsForU32Attribute(base, attribute.id, id, classes, count, status);
    if (!status.ok()) return;
    if (classes.empty()) return kUnit.raise(status, missing, missingLine);
    classID = classes.front();
    try {
      cache.try_emplace(id, classes.front());
    } catch (const std::bad_alloc&) {
      // The class is known all the same; it is only looked for again next time.
    }
  });
}

}  // namespace

void tVELDConfiguration::getVELDChassisTypes(std::vector<tName>& names, tStatus2& status) {
  appendModelNames(*_session, kChassisModels, names, status);
}

void tVELDConfiguration::getVELDModuleTypes(std::vector<tName>& names, tStatus2& status) {
  appendModelNames(*_session, kModuleModels, names, status);
}

void tVELDConfiguration::getVELDModuleTypes(u32 /*unused*/, std::vector<tName>& names, tStatus2& status) {
  getVELDModuleTypes(names, status);
}

void tVELDConfiguration::getVELDChassisCLSID(const tName& name, _GUID& classID, tStatus2& status) {
  findModelClass(*_session, kChassisModels, name, classID, status);
}

void tVELDConfiguration::getVELDModuleCLSID(const tName& name, _GUID& classID, tStatus2& status) {
  findModelClass(*_session, kModuleModels, name, classID, status);
}

void tVELDConfiguration::getModuleCLSIDFromModuleID(u32 moduleID, _GUID& classID, tStatus2& status) {
  findClassByID(kVELDModuleCLSID, kModuleIDClassAttribute, modulesByID(), moduleID, kErrorWrongKind, 1363, classID,
                status);
}

void tVELDConfiguration::getTerminalBlockCLSIDFromTerminalBlockID(u32 terminalBlockID, _GUID& classID,
                                                                  tStatus2& status) {
  findClassByID(kAccessoryCLSID, kTerminalBlockIDClassAttribute, terminalBlocksByID(), terminalBlockID,
                kErrorNoSuchTerminalBlock, 1708, classID, status);
}

}  // namespace nQZORVEX100
