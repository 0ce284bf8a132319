// The classes of the store, from the product catalogue, and the read-only objects that come with them: each class
// object, the parts that it owns, and the listed objects. Built once; any thread may read it.
#pragma once

#include <qzplatform/catalogue.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "values.h"

namespace nQZStore {

// A read-only object of the catalogue.
struct tNode {
  _GUID id{};
  _GUID classID{};
  bool isClass = false;
  // Its own values. What it does not name comes from its class.
  const std::map<u32, nQZPlatform::tStoredValue>* values = nullptr;
  // The parts under each reference attribute, in order.
  std::map<u32, std::vector<const tNode*>> parts;
};

struct tClassInfo {
  const nQZPlatform::tCatalogueClass* source = nullptr;
  const tClassInfo* base = nullptr;
  const tNode* node = nullptr;
  // The class itself, then every class below it.
  std::vector<_GUID> family;
};

class tClassTable {
 public:
  explicit tClassTable(const std::vector<nQZPlatform::tCatalogueFile>& files);

  const tClassInfo* find(const _GUID& classID) const;
  const tNode* node(const _GUID& id) const;
  bool isDerived(const _GUID& classID, const _GUID& base) const;

  // The value that the class, or one above it, gives the attribute; else the kind's empty value.
  tValue defaultValue(const _GUID& classID, u32 attribute) const;
  // Whether the class, or one above it, declares the reference attribute as owning what it refers to.
  bool owns(const _GUID& classID, u32 attribute) const;

 private:
  const tNode* build(const _GUID& id, const _GUID& classID, bool isClass,
                     const std::map<u32, nQZPlatform::tStoredValue>* values,
                     const std::map<u32, std::vector<nQZPlatform::tCatalogueObject>>* ownParts, int depth);

  std::unordered_map<_GUID, tClassInfo> _classes;
  std::unordered_map<_GUID, std::unique_ptr<tNode>> _nodes;
};

}  // namespace nQZStore
