// How the catalogue reads its TOML files: typed reads that name the line of a mistake, the kinds of attribute that
// identifiers and declarations give, and the names that the files declare for each other.
#pragma once

#include <qzplatform/catalogue.h>
#include <qzplatform/ksv.h>
#include <qzplatform/text.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <toml++/toml.h>

namespace nQZPlatform::nCatalogue {

// A mistake in a file: what is wrong, and the line where it is.
struct tMistake {
  std::string reason;
  u32 line = 0;
};

[[noreturn]] inline void mistake(const toml::node& where, std::string reason) {
  throw tMistake{std::move(reason), static_cast<u32>(where.source().begin.line)};
}

inline std::u16string wide(std::string_view utf8) { return toUtf16(utf8); }

// The kinds of class attribute, by the names that a file declares them with.
enum class tClassKind { kBool, kI32, kU32, kF64, kText, kGUID, kBools, kI32s, kU32s, kF64s, kTexts };

inline std::optional<tClassKind> classKindNamed(std::string_view name) {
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

inline const toml::table& tableOf(const toml::node& node, std::string_view what) {
  if (const toml::table* table = node.as_table()) return *table;
  mistake(node, std::string(what) + " must be a table");
}

inline const toml::array& arrayOf(const toml::node& node, std::string_view what) {
  if (const toml::array* array = node.as_array()) return *array;
  mistake(node, std::string(what) + " must be an array");
}

inline std::string textOf(const toml::node& node, std::string_view what) {
  if (const auto* text = node.as_string()) return text->get();
  mistake(node, std::string(what) + " must be a text");
}

inline i64 integerOf(const toml::node& node, std::string_view what, i64 lowest, i64 highest) {
  const auto* integer = node.as_integer();
  if (integer == nullptr) mistake(node, std::string(what) + " must be an integer");
  if (integer->get() < lowest || integer->get() > highest) mistake(node, std::string(what) + " is out of range");
  return integer->get();
}

inline f64 numberOf(const toml::node& node, std::string_view what) {
  if (const auto* number = node.as_floating_point()) return number->get();
  if (const auto* integer = node.as_integer()) return static_cast<f64>(integer->get());
  mistake(node, std::string(what) + " must be a number");
}

inline bool booleanOf(const toml::node& node, std::string_view what) {
  if (const auto* flag = node.as_boolean()) return flag->get();
  mistake(node, std::string(what) + " must be true or false");
}

inline void allowOnly(const toml::table& table, std::initializer_list<std::string_view> keys, std::string_view what) {
  for (const auto& [key, node] : table)
    if (std::find(keys.begin(), keys.end(), key.str()) == keys.end())
      mistake(node, std::string(what) + " has no key '" + std::string(key.str()) + "'");
}

// Whether the identifier's attribute holds a reference or a list of them, as the store reads it.
inline bool isReference(u32 id) {
  const auto kind = valueKindOf(id);
  return kind == tKSVValueKind::kReference || kind == tKSVValueKind::kList;
}

// Adds what the file declares to the names that every file may use. Nothing is added when the file has a mistake.
void declareNames(const toml::table& root, tNames& names);

// Reads the classes and listed objects of one file against the names of all files.
void readFileContents(const toml::table& root, const tNames& names, tCatalogueFile& file);

}  // namespace nQZPlatform::nCatalogue
