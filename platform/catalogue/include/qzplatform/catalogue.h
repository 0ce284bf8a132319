// The product catalogue: the classes that the TOML files in Caps/ define. The store and the capability files read it
// through this one reader, so they agree on every class. docs/catalogue.md describes the format.
//
// A catalogue never changes once it is read, and any thread may use it.
#pragma once

#include <qzplatform/guid.h>

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace nQZPlatform {

// The value of a store attribute that is no reference. The attribute's identifier decides the alternative.
using tStoredValue = std::variant<i32, u32, _GUID, std::u16string, std::vector<u8>, std::vector<i32>, std::vector<u32>,
                                  std::vector<f64>, std::vector<std::u16string>>;

// The value of a class attribute.
using tClassValue = std::variant<bool, i32, u32, f64, std::u16string, _GUID, std::vector<bool>, std::vector<i32>,
                                 std::vector<u32>, std::vector<f64>, std::vector<std::u16string>>;

// What a class object, or one of its parts, holds. An attribute that it does not name comes from its class, and from
// the classes above that; so do the parts under a reference attribute that it does not name.
struct tCatalogueObject {
  _GUID classID{};
  std::map<u32, tStoredValue> values;
  // The owned parts under each reference attribute, in order. A single reference has at most one.
  std::map<u32, std::vector<tCatalogueObject>> parts;
};

struct tCatalogueClass {
  std::string name;
  _GUID id{};
  // Null at a root.
  _GUID parent{};
  // Only the class's own; the parent is not among them.
  std::map<u32, tClassValue> classAttributes;
  // The reference attributes that the class declares, each with whether it owns what it refers to.
  std::map<u32, bool> references;
  tCatalogueObject classObject;
};

// A read-only object that every storage can open by its GUID and no query finds, such as a listed scale.
struct tListedObject {
  _GUID id{};
  tCatalogueObject object;
};

struct tCatalogueFile {
  std::filesystem::path path;
  std::u16string version;
  bool isCompatibility = false;
  std::vector<tCatalogueClass> classes;
  std::vector<tListedObject> listedObjects;
};

// The files of Caps/ in the shared folder, then those of Caps/Compat/ whose names have not come yet, each folder in the
// order of the file names. They are read on first use. A file with a mistake is left out whole, and the trace names
// file, line and reason. Of two classes with one GUID the first holds: both stay in their files, and whoever reads the
// catalogue takes the first.
QZ_EXPORT const std::vector<tCatalogueFile>& installedCatalogue();

// The same for any capability folder, read anew at each call.
QZ_EXPORT std::vector<tCatalogueFile> readCatalogue(const std::filesystem::path& capabilityFolder);

}  // namespace nQZPlatform
