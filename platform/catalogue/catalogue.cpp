#include <qzplatform/catalogue.h>
#include <qzplatform/home.h>
#include <qzplatform/immortal.h>
#include <qzplatform/text.h>
#include <qzplatform/traceLine.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include <toml++/toml.h>

namespace nQZPlatform {
namespace {

namespace fs = std::filesystem;

// A mistake in a file: what is wrong, and the line where it is.
struct tMistake {
  std::string reason;
  u32 line = 0;
};

[[noreturn]] void mistake(const toml::node& where, std::string reason) {
  throw tMistake{std::move(reason), static_cast<u32>(where.source().begin.line)};
}

std::u16string wide(std::string_view utf8) { return toUtf16(utf8); }

// The kinds of class attribute, by the names that a file declares them with.
enum class tClassKind { kBool, kI32, kU32, kF64, kText, kGUID, kBools, kI32s, kU32s, kF64s, kTexts };

std::optional<tClassKind> classKindNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, tClassKind> kKinds[] = {
      {"bool", tClassKind::kBool},    {"i32", tClassKind::kI32},       {"u32", tClassKind::kU32},
      {"f64", tClassKind::kF64},      {"string", tClassKind::kText},   {"guid", tClassKind::kGUID},
      {"bool[]", tClassKind::kBools}, {"i32[]", tClassKind::kI32s},    {"u32[]", tClassKind::kU32s},
      {"f64[]", tClassKind::kF64s},   {"string[]", tClassKind::kTexts}};
  for (const auto& [text, kind] : kKinds)
    if (text == name) return kind;
  return std::nullopt;
}

struct tClassAttributeName {
  u32 id;
  tClassKind kind;
  bool operator==(const tClassAttributeName&) const = default;
};

// What every file may name: the attributes and classes that any readable file declares.
struct tNames {
  std::unordered_map<std::string, tClassAttributeName> classAttributes;
  std::unordered_map<std::string, u32> attributes;
  std::unordered_map<std::string, _GUID> classes;
};

const toml::table& tableOf(const toml::node& node, std::string_view what) {
  if (const toml::table* table = node.as_table()) return *table;
  mistake(node, std::string(what) + " must be a table");
}

const toml::array& arrayOf(const toml::node& node, std::string_view what) {
  if (const toml::array* array = node.as_array()) return *array;
  mistake(node, std::string(what) + " must be an array");
}

std::string textOf(const toml::node& node, std::string_view what) {
  if (const auto* text = node.as_string()) return text->get();
  mistake(node, std::string(what) + " must be a text");
}

i64 integerOf(const toml::node& node, std::string_view what, i64 lowest, i64 highest) {
  const auto* integer = node.as_integer();
  if (integer == nullptr) mistake(node, std::string(what) + " must be an integer");
  if (integer->get() < lowest || integer->get() > highest) mistake(node, std::string(what) + " is out of range");
  return integer->get();
}

f64 numberOf(const toml::node& node, std::string_view what) {
  if (const auto* number = node.as_floating_point()) return number->get();
  if (const auto* integer = node.as_integer()) return static_cast<f64>(integer->get());
  mistake(node, std::string(what) + " must be a number");
}

bool booleanOf(const toml::node& node, std::string_view what) {
  if (const auto* flag = node.as_boolean()) return flag->get();
  mistake(node, std::string(what) + " must be true or false");
}

void allowOnly(const toml::table& table, std::initializer_list<std::string_view> keys, std::string_view what) {
  for (const auto& [key, node] : table)
    if (std::find(keys.begin(), keys.end(), key.str()) == keys.end())
      mistake(node, std::string(what) + " has no key '" + std::string(key.str()) + "'");
}

// The identifier of a store attribute tells its type, as the store reads it.
enum class tStoredKind { kI32, kU32, kText, kGUID, kBytes, kI32s, kU32s, kF64s, kTexts, kReference, kList };

std::optional<tStoredKind> storedKindOf(u32 id) {
  switch (id >> 16) {
    case 0x5AC0:
      return tStoredKind::kI32;
    case 0x58C0:
      return tStoredKind::kU32;
    case 0xB8C0:
      return tStoredKind::kText;
    case 0xE0C1:
      return tStoredKind::kGUID;
    case 0x20C0:
      return tStoredKind::kReference;
    case 0xEEC0:
      return tStoredKind::kList;
    case 0xE2C0:
      switch (id >> 12 & 0xF) {
        case 0:
          return tStoredKind::kBytes;
        case 2:
          return tStoredKind::kI32s;
        case 4:
          return tStoredKind::kU32s;
        case 6:
          return tStoredKind::kF64s;
        case 8:
          return tStoredKind::kTexts;
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

bool isReference(u32 id) {
  const auto kind = storedKindOf(id);
  return kind == tStoredKind::kReference || kind == tStoredKind::kList;
}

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
      if (storedKindOf(id) == tStoredKind::kReference && members.size() > 1)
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
    switch (storedKindOf(id).value_or(tStoredKind::kReference)) {
      case tStoredKind::kI32:
        return static_cast<i32>(integerOf(node, "an i32", kI32Low, kI32High));
      case tStoredKind::kU32:
        return static_cast<u32>(integerOf(node, "a u32", 0, kU32High));
      case tStoredKind::kText:
        return text(node);
      case tStoredKind::kGUID:
        return guidOf(node, "a GUID");
      case tStoredKind::kBytes:
        return elements<u8>(node, "bytes",
                            [](const toml::node& e) { return static_cast<u8>(integerOf(e, "a byte", 0, 255)); });
      case tStoredKind::kI32s:
        return elements<i32>(node, "i32s", [](const toml::node& e) {
          return static_cast<i32>(integerOf(e, "an i32", kI32Low, kI32High));
        });
      case tStoredKind::kU32s:
        return elements<u32>(node, "u32s",
                             [](const toml::node& e) { return static_cast<u32>(integerOf(e, "a u32", 0, kU32High)); });
      case tStoredKind::kF64s:
        return elements<f64>(node, "f64s", [](const toml::node& e) { return numberOf(e, "an f64"); });
      case tStoredKind::kTexts:
        return elements<std::u16string>(node, "texts", text);
      case tStoredKind::kReference:
      case tStoredKind::kList:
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

// Adds what the file declares to the names that every file may use. Nothing is added when the file has a mistake.
void declareNames(const toml::table& root, tNames& names) {
  tNames mine;
  if (const toml::node* declared = root.get("class-attributes")) {
    for (const auto& [key, node] : tableOf(*declared, "class-attributes")) {
      const toml::table& table = tableOf(node, "a class attribute");
      allowOnly(table, {"id", "type"}, "a class attribute");
      const toml::node* id = table.get("id");
      const toml::node* type = table.get("type");
      if (id == nullptr || type == nullptr) mistake(node, "a class attribute needs an id and a type");
      const auto kind = classKindNamed(textOf(*type, "type"));
      if (!kind) mistake(*type, "unknown type '" + textOf(*type, "type") + "'");
      mine.classAttributes[std::string(key.str())] = {static_cast<u32>(integerOf(*id, "id", 1, 0xFFFFFFFF)), *kind};
    }
  }
  if (const toml::node* declared = root.get("attributes")) {
    for (const auto& [key, node] : tableOf(*declared, "attributes")) {
      const auto id = static_cast<u32>(integerOf(node, "an attribute's identifier", 1, 0xFFFFFFFF));
      if (!storedKindOf(id)) mistake(node, "the identifier of '" + std::string(key.str()) + "' names no type");
      mine.attributes[std::string(key.str())] = id;
    }
  }
  if (const toml::node* classes = root.get("class")) {
    for (const toml::node& node : arrayOf(*classes, "class")) {
      const toml::table& table = tableOf(node, "a class");
      const toml::node* name = table.get("name");
      const toml::node* id = table.get("id");
      if (name == nullptr || id == nullptr) mistake(node, "a class needs a name and an id");
      const auto guid = parseGuid(textOf(*id, "id"));
      if (!guid) mistake(*id, "the id is no GUID");
      if (!mine.classes.emplace(textOf(*name, "name"), *guid).second) mistake(*name, "two classes have this name");
    }
  }

  // One name means one thing across all files.
  const auto merge = [](auto& into, const auto& from, const toml::table& where, std::string_view what) {
    for (const auto& [name, value] : from) {
      const auto [existing, added] = into.emplace(name, value);
      if (!added && !(existing->second == value))
        mistake(where, std::string(what) + " '" + name + "' means something else in another file");
    }
  };
  tNames merged = names;
  merge(merged.classAttributes, mine.classAttributes, root, "the class attribute");
  merge(merged.attributes, mine.attributes, root, "the attribute");
  merge(merged.classes, mine.classes, root, "the class");
  names = std::move(merged);
}

void traceMistake(const fs::path& file, const tMistake& problem) {
  traceLine("catalogue",
            file.string() + ":" + std::to_string(problem.line) + ": " + problem.reason + "; the file is left out");
}

// The TOML files of a folder, by name.
std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().extension() == ".toml" && entry->is_regular_file(error)) files.push_back(entry->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string lowered(std::string text) {
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

}  // namespace

std::vector<tCatalogueFile> readCatalogue(const fs::path& capabilityFolder) {
  std::vector<fs::path> files = filesIn(capabilityFolder);
  std::set<std::string> stems;
  for (const fs::path& file : files) stems.insert(lowered(file.stem().string()));
  for (const fs::path& file : filesIn(capabilityFolder / "Compat")) {
    if (stems.insert(lowered(file.stem().string())).second) files.push_back(file);
  }

  // Names first, so that a file may name what a file after it declares.
  struct tParsed {
    fs::path path;
    toml::table root;
  };
  std::vector<tParsed> parsed;
  tNames names;
  for (const fs::path& file : files) {
    try {
      toml::table root = toml::parse_file(file.string());
      declareNames(root, names);
      parsed.push_back({file, std::move(root)});
    } catch (const toml::parse_error& failure) {
      traceMistake(file, {std::string(failure.description()), static_cast<u32>(failure.source().begin.line)});
    } catch (const tMistake& problem) {
      traceMistake(file, problem);
    }
  }

  std::vector<tCatalogueFile> catalogue;
  for (const tParsed& file : parsed) {
    tCatalogueFile read;
    read.path = file.path;
    try {
      tFileReader(names).read(file.root, read);
      catalogue.push_back(std::move(read));
    } catch (const tMistake& problem) {
      traceMistake(file.path, problem);
    }
  }
  return catalogue;
}

const std::vector<tCatalogueFile>& installedCatalogue() {
  static const tImmortal<std::vector<tCatalogueFile>> catalogue(readCatalogue(sharedDirectory() / "Caps"));
  return *catalogue;
}

}  // namespace nQZPlatform
