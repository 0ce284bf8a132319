/*
 * Merges two TOML files into one map in memory and answers every lookup from it. The first lookup
 * builds the map; after that nothing changes it, so readers need no lock. The typed accessors
 * share one search and differ in the type they accept and, for paths, in resolving a relative
 * value against the folder of the file that supplied it.
 */
#include <qzplatform/home.h>
#include <qzplatform/immortal.h>
#include <qzplatform/registry.h>
#include <qzplatform/text.h>
#include <qzplatform/traceLine.h>

#include <toml++/toml.h>
#include <map>
#include <variant>

namespace nQZPlatform {
namespace {

// A value that no accessor reads, such as a boolean, still takes the place of the installed one.
using tValue = std::variant<std::monostate, std::string, i64>;

struct tSetting {
  tValue value;
  std::filesystem::path folder;  // of the file that holds it
};

class tRegistry {
 public:
  tRegistry() {
    // The order gives the precedence: the second file replaces single values of the first and
    // leaves the rest.
    layOver(moduleDirectory() / "registry.toml");
    layOver(homeDirectory() / "registry.toml");
  }

  const tSetting* find(std::string_view key, std::string_view name) const {
    const auto values = _keys.find(lowercaseAscii(key));
    if (values == _keys.end()) return nullptr;
    const auto setting = values->second.find(lowercaseAscii(name));
    return setting == values->second.end() ? nullptr : &setting->second;
  }

  bool hasKey(std::string_view key) const { return _keys.contains(lowercaseAscii(key)); }

 private:
  // A file that is missing adds nothing. One that does not parse adds nothing either, so that what was read before
  // stays in force whole.
  void layOver(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return;
    toml::table root;
    try {
      root = toml::parse_file(file.string());
    } catch (const toml::parse_error& failure) {
      traceLine("registry", file.string() + ":" + std::to_string(failure.source().begin.line) + ": " +
                                std::string(failure.description()) + "; its settings are ignored");
      return;
    }
    const std::filesystem::path folder = file.parent_path();
    for (const auto& [name, node] : root) {
      // A value outside any table belongs to no key and is skipped.
      if (const toml::table* table = node.as_table()) addKey(std::string(name.str()), *table, folder);
    }
  }

  // A table within a key is the key below it, named after a backslash.
  void addKey(const std::string& key, const toml::table& table, const std::filesystem::path& folder) {
    // This creates the key even for an empty table, so hasKey() finds it. The reference stays good
    // while the recursion below adds keys, because a std::map never moves its elements.
    auto& values = _keys[lowercaseAscii(key)];
    for (const auto& [name, node] : table) {
      if (const toml::table* below = node.as_table()) {
        // The nested table [a.b] and a table whose quoted name is 'a\b' both end up under the key
        // a\b.
        addKey(key + '\\' + std::string(name.str()), *below, folder);
        continue;
      }
      tSetting& setting = values[lowercaseAscii(name.str())];
      // The folder is replaced along with the value, so an overriding relative path starts at the
      // overriding file.
      setting.folder = folder;
      if (const auto* text = node.as_string()) {
        setting.value = text->get();
      } else if (const auto* number = node.as_integer()) {
        setting.value = number->get();
      } else {
        setting.value = std::monostate{};
      }
    }
  }

  std::map<std::string, std::map<std::string, tSetting>> _keys;
};

const tRegistry& registry() {
  static const tImmortal<tRegistry> settings;
  return *settings;
}

}  // namespace

bool registryHasKey(std::string_view key) { return registry().hasKey(key); }

std::optional<std::string> registryText(std::string_view key, std::string_view name) {
  const tSetting* setting = registry().find(key, name);
  if (setting == nullptr || !std::holds_alternative<std::string>(setting->value)) return std::nullopt;
  return std::get<std::string>(setting->value);
}

std::optional<i64> registryNumber(std::string_view key, std::string_view name) {
  const tSetting* setting = registry().find(key, name);
  // Nothing is converted: the text "5" is not a number here.
  if (setting == nullptr || !std::holds_alternative<i64>(setting->value)) return std::nullopt;
  return std::get<i64>(setting->value);
}

std::optional<std::filesystem::path> registryPath(std::string_view key, std::string_view name) {
  const tSetting* setting = registry().find(key, name);
  if (setting == nullptr || !std::holds_alternative<std::string>(setting->value)) return std::nullopt;
  std::filesystem::path path(std::get<std::string>(setting->value));
  // An empty path must return here, as joining it would yield the folder itself.
  if (path.empty() || path.is_absolute()) return path;
  // With the folder /home/q, "../caps/" becomes /home/caps/. This works on the text alone and does
  // not follow symbolic links.
  return (setting->folder / path).lexically_normal();
}

}  // namespace nQZPlatform
