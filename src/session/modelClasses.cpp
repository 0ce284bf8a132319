/*
 * Answers questions about the classes below a base class by searching the capability class table.
 * The search for models keeps the classes with a nonzero product number, and its result can be
 * reused from the caller's vector; the two display-name functions ask the table on each call.
 * Failures travel in the status, and a search that gets no table adds nothing to the output.
 */
#include "session/modelClasses.h"

#include <qzorvex/tStatDevCapHierarchyTable.h>

#include <mutex>

#include "session/processState.h"
#include "store/attributes.h"

namespace nQZORVEX100 {

namespace {

std::vector<_GUID> findModelClasses(const _GUID& base, tStatus2& status) {
  std::vector<_GUID> models;
  const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
  if (table == nullptr) return models;
  std::vector<_GUID> below;
  table->getSubClassGUIDsFromBaseClass(base, below, status);
  for (const _GUID& classID : below) {
    if (!status.ok()) break;
    // Each class is read with a status of its own, so that a missing product number does not fail
    // the whole search. A number of 0 counts as missing too.
    tStatus2 reading;
    u32 number = 0;
    table->getClassU32Attribute(classID, kProductNumberClassAttribute, number, reading);
    // A class without a product number is no model; any other failure makes the search one that failed.
    if (reading.code() != kErrorClassAttributeMissing) status.merge(reading);
    if (reading.ok() && number != 0) models.push_back(classID);
  }
  return models;
}

}  // namespace

void appendModelClasses(const _GUID& base, std::vector<_GUID>& cache, std::vector<_GUID>& classes, tStatus2& status) {
  const std::lock_guard hold(perProcessMutex().mutex());
  if (cache.empty()) {
    std::vector<_GUID> found = findModelClasses(base, status);
    // What was found before a failure is still handed out: after two models and then an error, the
    // caller gets the two, while the cache stays empty and the next call searches again.
    classes.insert(classes.end(), found.begin(), found.end());
    if (status.ok()) cache = std::move(found);
    return;
  }
  classes.insert(classes.end(), cache.begin(), cache.end());
}

void appendClassDisplayNames(const _GUID& base, std::vector<tName>& names, tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    std::vector<_GUID> classes;
    table->getSubClassGUIDsFromBaseClass(base, classes, status);
    for (const _GUID& classID : classes) {
      tName name;
      table->getClassStringAttribute(classID, kDisplayNameClassAttribute, name, status);
      if (!status.ok()) return;
      names.push_back(std::move(name));
    }
  });
}

void findClassByDisplayName(const _GUID& base, const tName& name, _GUID& classID, tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    std::vector<_GUID> found;
    u32 count = 0;
    table->getClassGUIDsForStringAttribute(base, kDisplayNameClassAttribute, name, found, count, status);
    if (status.ok() && !found.empty()) classID = found.front();
  });
}

}  // namespace nQZORVEX100
