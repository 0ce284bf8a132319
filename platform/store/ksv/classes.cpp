/*
 * Builds the read-only side of the store from the catalogue: a table of classes linked to their
 * bases, and a table of nodes for class objects, their parts and the listed objects. The
 * constructor works in passes, since bases can be linked only once the classes are known, loops
 * must be cut before families are gathered, and nodes need the finished links. Questions about a
 * class then walk from it upward, and the nearest answer wins. Entries point into the catalogue
 * files, so those must outlive the table.
 */
#include "classes.h"

#include <qzplatform/traceLine.h>

#include <set>

namespace nQZStore {

using nQZPlatform::tCatalogueObject;
using nQZPlatform::tStoredValue;

namespace {

// A part has no GUID in the catalogue, so it gets one that its owner, the attribute and its place decide, the same in
// every process.
_GUID partID(const _GUID& owner, u32 attribute, size_t index) {
  u64 halves[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
  const auto mix = [&](const void* data, size_t size) {
    const auto* bytes = static_cast<const u8*>(data);
    for (size_t i = 0; i < size; ++i) {
      halves[0] = (halves[0] ^ bytes[i]) * 0x100000001b3ull;
      halves[1] = (halves[1] ^ bytes[i]) * 0x100000001b3ull + halves[0];
    }
  };
  mix(&owner, sizeof owner);
  mix(&attribute, sizeof attribute);
  mix(&index, sizeof index);
  _GUID id{};
  id.Data1 = static_cast<u32>(halves[0] >> 32);
  id.Data2 = static_cast<u16>(halves[0] >> 16);
  // The top four bits of Data3 and the top two of Data4[0] are fixed, as the version and variant
  // of a GUID: 0xABCD becomes 0x5BCD, and 0xFF becomes 0xBF.
  id.Data3 = static_cast<u16>((halves[0] & 0x0FFF) | 0x5000);
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<u8>(halves[1] >> (8 * i));
  id.Data4[0] = static_cast<u8>((id.Data4[0] & 0x3F) | 0x80);
  return id;
}

// Ends the recursion of build, which a class with a part of its own class would otherwise keep
// going without end. The class object has depth 0, and a node at depth 8 gets no parts.
constexpr int kDeepestPart = 8;

}  // namespace

tClassTable::tClassTable(const std::vector<nQZPlatform::tCatalogueFile>& files) {
  for (const auto& file : files) {
    // A class that a later file holds again keeps its one entry and takes the later source.
    for (const auto& source : file.classes) _classes.try_emplace(source.id).first->second.source = &source;
  }
  for (auto& [id, info] : _classes) {
    const auto base = _classes.find(info.source->parent);
    // The map does not move its elements, and no class is added after the first pass, so these
    // pointers stay good. A parent that no file holds leaves the class a root.
    if (info.source->parent != _GUID{} && base != _classes.end()) info.base = &base->second;
  }
  for (auto& [id, info] : _classes) {
    // A loop of parents would make every walk up endless; such a class has no base.
    std::set<_GUID> seen{id};
    // Of two classes that name each other as parent, the one visited first loses its base, and the
    // other then finds a finite way up through it.
    for (const tClassInfo* above = info.base; above != nullptr; above = above->base) {
      if (!seen.insert(above->source->id).second) {
        nQZPlatform::traceLine("ksv", "class " + info.source->name + " is its own ancestor; it is taken as a root");
        info.base = nullptr;
        break;
      }
    }
  }
  for (auto& [id, info] : _classes) {
    for (const tClassInfo* above = &info; above != nullptr; above = above->base) {
      // With C below B below A, this puts C into the families of C, B and A.
      _classes[above->source->id].family.push_back(id);
    }
  }
  for (auto& [id, info] : _classes) {
    // The class itself comes first.
    std::erase(info.family, id);
    info.family.insert(info.family.begin(), id);
    info.node = build(id, id, true, &info.source->classObject.values, &info.source->classObject.parts, 0);
  }
  for (const auto& file : files) {
    for (const auto& listed : file.listedObjects) {
      // Building a GUID again would destroy its first node, to which other nodes may point.
      if (!_nodes.contains(listed.id)) {
        build(listed.id, listed.object.classID, false, &listed.object.values, &listed.object.parts, 0);
      }
    }
  }
}

// Makes a node and, by recursion, its parts. _nodes owns them, so the pointer returned lasts as
// long as the table.
const tNode* tClassTable::build(const _GUID& id, const _GUID& classID, bool isClass,
                                const std::map<u32, tStoredValue>* values,
                                const std::map<u32, std::vector<tCatalogueObject>>* ownParts, int depth) {
  auto made = std::make_unique<tNode>();
  tNode& node = *made;
  node.id = id;
  node.classID = classID;
  node.isClass = isClass;
  node.values = values;
  _nodes[id] = std::move(made);
  if (depth >= kDeepestPart) return &node;

  // The parts that the node names, and under the other attributes those of its class and the classes above.
  std::map<u32, const std::vector<tCatalogueObject>*> parts;
  if (ownParts != nullptr) {
    for (const auto& [attribute, list] : *ownParts) parts.emplace(attribute, &list);
  }
  const auto info = _classes.find(classID);
  for (const tClassInfo* above = info == _classes.end() ? nullptr : &info->second; above != nullptr;
       above = above->base) {
    // emplace keeps what is there already, so a list of parts named lower down hides the whole
    // list of a class above; the two are not joined.
    for (const auto& [attribute, list] : above->source->classObject.parts) parts.emplace(attribute, &list);
  }
  for (const auto& [attribute, list] : parts) {
    auto& children = node.parts[attribute];
    for (size_t i = 0; i < list->size(); ++i) {
      const tCatalogueObject& part = (*list)[i];
      children.push_back(build(partID(id, attribute, i), part.classID, false, &part.values, &part.parts, depth + 1));
    }
  }
  return &node;
}

const tClassInfo* tClassTable::find(const _GUID& classID) const {
  const auto found = _classes.find(classID);
  return found == _classes.end() ? nullptr : &found->second;
}

const tNode* tClassTable::node(const _GUID& id) const {
  const auto found = _nodes.find(id);
  return found == _nodes.end() ? nullptr : found->second.get();
}

// An unknown class has no entry to walk from, and counts as derived from itself alone.
bool tClassTable::isDerived(const _GUID& classID, const _GUID& base) const {
  for (const tClassInfo* above = find(classID); above != nullptr; above = above->base) {
    if (above->source->id == base) return true;
  }
  return classID == base;
}

tValue tClassTable::defaultValue(const _GUID& classID, u32 attribute) const {
  const tKind kind = kindOf(attribute);
  tValue value;
  for (const tClassInfo* above = find(classID); above != nullptr; above = above->base) {
    const auto& values = above->source->classObject.values;
    const auto found = values.find(attribute);
    // A value that cannot be turned into the attribute's kind is passed over, and the search goes
    // on in the class above.
    if (found != values.end() && toValue(found->second, kind, value)) return value;
  }
  return emptyValue(kind);
}

bool tClassTable::owns(const _GUID& classID, u32 attribute) const {
  for (const tClassInfo* above = find(classID); above != nullptr; above = above->base) {
    const auto found = above->source->references.find(attribute);
    // The nearest declaration decides, even when it says that the attribute does not own.
    if (found != above->source->references.end()) return found->second;
  }
  return false;
}

}  // namespace nQZStore
