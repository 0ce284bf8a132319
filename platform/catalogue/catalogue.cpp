#include <qzplatform/catalogue.h>
#include <qzplatform/home.h>
#include <qzplatform/immortal.h>
#include <qzplatform/text.h>
#include <qzplatform/traceLine.h>

#include <set>

#include "catalogueReading.h"

namespace nQZPlatform {

namespace nCatalogue {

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
      if (!valueKindOf(id)) mistake(node, "the identifier of '" + std::string(key.str()) + "' names no type");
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

}  // namespace nCatalogue

namespace {

namespace fs = std::filesystem;
using nCatalogue::declareNames;
using nCatalogue::readFileContents;
using nCatalogue::tMistake;
using nCatalogue::tNames;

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

}  // namespace

std::vector<tCatalogueFile> readCatalogue(const fs::path& capabilityFolder) {
  std::vector<fs::path> files = filesIn(capabilityFolder);
  std::set<std::string> stems;
  for (const fs::path& file : files) stems.insert(lowercaseAscii(file.stem().string()));
  for (const fs::path& file : filesIn(capabilityFolder / "Compat")) {
    if (stems.insert(lowercaseAscii(file.stem().string())).second) files.push_back(file);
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
      readFileContents(file.root, names, read);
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
