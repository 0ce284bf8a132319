// Reads the classes and listed objects of one catalogue file: their class attributes, stored defaults and owned parts.
#include <limits>

#include "catalogueReading.h"

namespace nQZPlatform::nCatalogue {
namespace {

// Reads one file against the names of all files. `index` stands for {n} in the texts of a repeated part.
class tFileReader {
 public:
  explicit tFileReader(const tNames& names) : _names(names) {}

  void read(const toml::table& root, tCatalogueFile& file) {
    allowOnly(root, {"version", "compatibility", "class-attributes", "attributes", "class", "object"}, "a file");
    if (const toml::node* version = root.get("version")) file.version = wide(textOf(*version, "version"));
    if (const toml::node* flag = root.get("compatibility")) file.isCompatibility = booleanOf(*flag, "compatibility");

    if (const toml::node* classes = root.get("class")) {
      for (const toml::node& node : arrayOf(*classes, "class"))
        file.classes.push_back(readClass(tableOf(node, "a class")));
    }
    if (const toml::node* objects = root.get("object")) {
      for (const toml::node& node : arrayOf(*objects, "object")) {
        const toml::table& table = tableOf(node, "a listed object");
        allowOnly(table, {"id", "class", "values", "parts"}, "a listed object");
        tListedObject listed;
        listed.id = guidOf(required(table, "id"), "id");
        listed.object = readObject(table, std::nullopt);
        file.listedObjects.push_back(std::move(listed));
      }
    }
  }

 private:
  static const toml::node& required(const toml::table& table, std::string_view key) {
    if (const toml::node* node = table.get(key)) return *node;
    mistake(table, "the key '" + std::string(key) + "' is missing");
  }

  // A GUID text, or the name of a class.
  _GUID guidOf(const toml::node& node, std::string_view what) const {
    const std::string text = textOf(node, what);
    if (const auto id = parseGuid(text)) return *id;
    if (const auto named = _names.classes.find(text); named != _names.classes.end()) return named->second;
    mistake(node, std::string(what) + " '" + text + "' is neither a GUID nor the name of a class");
  }

  u32 attributeNamed(const toml::node& where, std::string_view name) const {
    if (const auto found = _names.attributes.find(std::string(name)); found != _names.attributes.end())
      return found->second;
    mistake(where, "no file declares the attribute '" + std::string(name) + "'");
  }

  tCatalogueClass readClass(const toml::table& table) {
    allowOnly(table, {"name", "id", "parent", "attributes", "defaults", "parts", "owns", "refers"}, "a class");
    tCatalogueClass entry;
    entry.name = textOf(required(table, "name"), "name");
    entry.id = guidOf(required(table, "id"), "id");
    if (const toml::node* parent = table.get("parent")) entry.parent = guidOf(*parent, "parent");

    if (const toml::node* attributes = table.get("attributes")) {
      for (const auto& [key, node] : tableOf(*attributes, "attributes")) {
        const auto found = _names.classAttributes.find(std::string(key.str()));
        if (found == _names.classAttributes.end())
          mistake(node, "no file declares the class attribute '" + std::string(key.str()) + "'");
        entry.classAttributes[found->second.id] = classValueOf(node, found->second.kind, key.str());
      }
    }

    const auto declare = [&](std::string_view key, bool owns) {
      const toml::node* list = table.get(key);
      if (list == nullptr) return;
      for (const toml::node& node : arrayOf(*list, key)) {
        const std::string name = textOf(node, key);
        const u32 id = attributeNamed(node, name);
        if (!isReference(id)) mistake(node, "'" + name + "' is no reference");
        if (!entry.references.emplace(id, owns).second) mistake(node, "'" + name + "' is declared twice");
      }
    };
    declare("owns", true);
    declare("refers", false);

    entry.classObject.classID = entry.id;
    if (const toml::node* defaults = table.get("defaults")) readValues(*defaults, entry.classObject, std::nullopt);
    if (const toml::node* parts = table.get("parts")) {
      readParts(*parts, entry.classObject, std::nullopt);
      // What a class holds under a reference, it owns.
      for (const auto& [id, members] : entry.classObject.parts) {
        const auto [declared, added] = entry.references.emplace(id, true);
        if (!added && !declared->second)
          mistake(*parts, "a class holds parts under a reference that it only points with");
      }
    }
    return entry;
  }

  tCatalogueObject readObject(const toml::table& table, std::optional<u32> index) {
    tCatalogueObject object;
    object.classID = guidOf(required(table, "class"), "class");
    if (const toml::node* values = table.get("values")) readValues(*values, object, index);
    if (const toml::node* parts = table.get("parts")) readParts(*parts, object, index);
    return object;
  }

  void readValues(const toml::node& node, tCatalogueObject& object, std::optional<u32> index) {
    for (const auto& [key, value] : tableOf(node, "values")) {
      const u32 id = attributeNamed(value, key.str());
      object.values[id] = storedValueOf(value, id, index);
    }
  }

  void readParts(const toml::node& node, tCatalogueObject& owner, std::optional<u32> index) {
    for (const auto& [key, list] : tableOf(node, "parts")) {
      const u32 id = attributeNamed(list, key.str());
      if (!isReference(id)) mistake(list, "'" + std::string(key.str()) + "' is no reference and holds no parts");
      std::vector<tCatalogueObject>& members = owner.parts[id];
      for (const toml::node& member : arrayOf(list, key.str())) {
        const toml::table& table = tableOf(member, "a part");
        allowOnly(table, {"class", "values", "parts", "count"}, "a part");
        // A repeated part stands for that many, with {n} in its texts counting from 0.
        const toml::node* count = table.get("count");
        const auto copies = count != nullptr ? static_cast<u32>(integerOf(*count, "count", 1, 4096)) : 1;
        for (u32 n = 0; n < copies; ++n)
          members.push_back(readObject(table, count != nullptr ? std::optional(n) : index));
      }
      if (valueKindOf(id) == tKSVValueKind::kReference && members.size() > 1)
        mistake(list, "the single reference '" + std::string(key.str()) + "' holds more than one part");
    }
  }

  static std::u16string expanded(std::string text, std::optional<u32> index) {
    if (index) {
      for (size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at))
        text.replace(at, 3, std::to_string(*index));
    }
    return wide(text);
  }

  template <typename Element, typename Read>
  static std::vector<Element> elements(const toml::node& node, std::string_view what, Read&& read) {
    std::vector<Element> values;
    for (const toml::node& element : arrayOf(node, what)) values.push_back(read(element));
    return values;
  }

  tStoredValue storedValueOf(const toml::node& node, u32 id, std::optional<u32> index) const {
    constexpr i64 kI32Low = std::numeric_limits<i32>::min(), kI32High = std::numeric_limits<i32>::max();
    constexpr i64 kU32High = std::numeric_limits<u32>::max();
    const auto text = [&](const toml::node& element) { return expanded(textOf(element, "a value"), index); };
    switch (valueKindOf(id).value_or(tKSVValueKind::kReference)) {
      case tKSVValueKind::kI32:
        return static_cast<i32>(integerOf(node, "an i32", kI32Low, kI32High));
      case tKSVValueKind::kU32:
        return static_cast<u32>(integerOf(node, "a u32", 0, kU32High));
      case tKSVValueKind::kText:
        return text(node);
      case tKSVValueKind::kGUID:
        return guidOf(node, "a GUID");
      case tKSVValueKind::kBytes:
        return elements<u8>(node, "bytes",
                            [](const toml::node& e) { return static_cast<u8>(integerOf(e, "a byte", 0, 255)); });
      case tKSVValueKind::kI32s:
        return elements<i32>(node, "i32s", [](const toml::node& e) {
          return static_cast<i32>(integerOf(e, "an i32", kI32Low, kI32High));
        });
      case tKSVValueKind::kU32s:
        return elements<u32>(node, "u32s",
                             [](const toml::node& e) { return static_cast<u32>(integerOf(e, "a u32", 0, kU32High)); });
      case tKSVValueKind::kF64s:
        return elements<f64>(node, "f64s", [](const toml::node& e) { return numberOf(e, "an f64"); });
      case tKSVValueKind::kTexts:
        return elements<std::u16string>(node, "texts", text);
      case tKSVValueKind::kReference:
      case tKSVValueKind::kList:
        break;
    }
    mistake(node, "a reference holds parts, not a value");
  }

  tClassValue classValueOf(const toml::node& node, tClassKind kind, std::string_view what) const {
    constexpr i64 kI32Low = std::numeric_limits<i32>::min(), kI32High = std::numeric_limits<i32>::max();
    constexpr i64 kU32High = std::numeric_limits<u32>::max();
    const auto flag = [&](const toml::node& e) { return booleanOf(e, what); };
    const auto i32Of = [&](const toml::node& e) { return static_cast<i32>(integerOf(e, what, kI32Low, kI32High)); };
    const auto u32Of = [&](const toml::node& e) { return static_cast<u32>(integerOf(e, what, 0, kU32High)); };
    const auto f64Of = [&](const toml::node& e) { return numberOf(e, what); };
    const auto textOfElement = [&](const toml::node& e) { return wide(textOf(e, what)); };
    switch (kind) {
      case tClassKind::kBool:
        return flag(node);
      case tClassKind::kI32:
        return i32Of(node);
      case tClassKind::kU32:
        return u32Of(node);
      case tClassKind::kF64:
        return f64Of(node);
      case tClassKind::kText:
        return textOfElement(node);
      case tClassKind::kGUID:
        return guidOf(node, what);
      case tClassKind::kBools:
        return elements<bool>(node, what, flag);
      case tClassKind::kI32s:
        return elements<i32>(node, what, i32Of);
      case tClassKind::kU32s:
        return elements<u32>(node, what, u32Of);
      case tClassKind::kF64s:
        return elements<f64>(node, what, f64Of);
      case tClassKind::kTexts:
        return elements<std::u16string>(node, what, textOfElement);
    }
    mistake(node, "unknown kind");
  }

  const tNames& _names;
};

}  // namespace

void readFileContents(const toml::table& root, const tNames& names, tCatalogueFile& file) {
  tFileReader(names).read(root, file);
}

}  // namespace nQZPlatform::nCatalogue
