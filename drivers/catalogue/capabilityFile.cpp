// A capability file: answers the three entry points that the capability class table calls, from the catalogue file
// beside this module's own file. The same module is copied once per catalogue file, and each copy is loaded apart, so
// each finds its own file.
//
// The answers stay valid while the module is loaded, and any thread may ask.
#include <dlfcn.h>
#include <qzplatform/catalogue.h>
#include <qzplatform/immortal.h>

#include <algorithm>
#include <map>
#include <type_traits>
#include <variant>

namespace {

using namespace nQZPlatform;

// Type codes of an answer.
enum : u32 {
  kBool = 1,
  kI32 = 2,
  kU32 = 3,
  kF64 = 6,
  kText = 7,
  kGUID = 8,
  kBools = 9,
  kI32s = 10,
  kU32s = 11,
  kF64s = 14,
  kTexts = 15
};
constexpr u32 kScalar = 0xFFFFFFFF;

// Attributes that every capability file answers from the catalogue's own fields.
constexpr u32 kParentClass = 10689;
constexpr u32 kFileVersion = 10788;
constexpr u32 kFileIsCompatibility = 10789;

// One attribute in the form that a caller reads: the value, and the pointers that text answers hand out.
struct tAnswer {
  u32 type = 0;
  u32 size = kScalar;
  tClassValue value;
  u32 flag = 0;
  std::vector<u32> flags;
  std::vector<const char16_t*> texts;

  const void* address() const {
    switch (type) {
      case kBool:
        return &flag;
      case kBools:
        return flags.data();
      case kText:
        return std::get<std::u16string>(value).c_str();
      case kTexts:
        return texts.data();
      default:
        return std::visit(
            [](const auto& held) -> const void* {
              if constexpr (requires { held.data(); }) {
                return held.data();
              } else {
                return &held;
              }
            },
            value);
    }
  }
};

tAnswer answerOf(tClassValue value) {
  tAnswer answer;
  answer.value = std::move(value);
  std::visit(
      [&](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, bool>) {
          answer.type = kBool;
          answer.flag = held ? 1 : 0;
        } else if constexpr (std::is_same_v<T, i32>) {
          answer.type = kI32;
        } else if constexpr (std::is_same_v<T, u32>) {
          answer.type = kU32;
        } else if constexpr (std::is_same_v<T, f64>) {
          answer.type = kF64;
        } else if constexpr (std::is_same_v<T, std::u16string>) {
          answer.type = kText;
        } else if constexpr (std::is_same_v<T, _GUID>) {
          answer.type = kGUID;
        } else {
          answer.size = static_cast<u32>(held.size());
          if constexpr (std::is_same_v<T, std::vector<bool>>) {
            answer.type = kBools;
            answer.flags.assign(held.begin(), held.end());
          } else if constexpr (std::is_same_v<T, std::vector<i32>>) {
            answer.type = kI32s;
          } else if constexpr (std::is_same_v<T, std::vector<u32>>) {
            answer.type = kU32s;
          } else if constexpr (std::is_same_v<T, std::vector<f64>>) {
            answer.type = kF64s;
          } else {
            answer.type = kTexts;
            for (const std::u16string& text : held) answer.texts.push_back(text.c_str());
          }
        }
      },
      answer.value);
  return answer;
}

struct tFile {
  std::vector<_GUID> classes;
  std::map<_GUID, std::map<u32, tAnswer>> classAttributes;
  std::map<u32, tAnswer> fileAttributes;
};

// The catalogue file whose path is this module's own with the extension .toml. None when that file was left out.
const tCatalogueFile* ownCatalogueFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&ownCatalogueFile), &info) == 0 || info.dli_fname == nullptr) return nullptr;
  const std::filesystem::path own = std::filesystem::path(info.dli_fname).replace_extension(".toml");
  for (const tCatalogueFile& file : installedCatalogue()) {
    std::error_code error;
    if (std::filesystem::equivalent(file.path, own, error)) return &file;
  }
  return nullptr;
}

tFile loadFile() {
  tFile answers;
  const tCatalogueFile* file = ownCatalogueFile();
  if (file == nullptr) return answers;
  for (const tCatalogueClass& entry : file->classes) {
    answers.classes.push_back(entry.id);
    std::map<u32, tAnswer>& attributes = answers.classAttributes[entry.id];
    for (const auto& [id, value] : entry.classAttributes) attributes.emplace(id, answerOf(value));
    if (entry.parent != kNullGUID) attributes.insert_or_assign(kParentClass, answerOf(entry.parent));
  }
  answers.fileAttributes.emplace(kFileVersion, answerOf(file->version));
  answers.fileAttributes.emplace(kFileIsCompatibility, answerOf(file->isCompatibility));
  return answers;
}

// The answers are never destroyed: a process may exit while a thread of the library still asks. The module stays
// mapped when the library lets it go (it is linked so), so that they stay reachable; loading it again gives the same
// answers, since the catalogue is read once for the process.
const tFile& thisFile() {
  static const tImmortal<tFile> file(loadFile());
  return *file;
}

const void* answer(const std::map<u32, tAnswer>& attributes, u32 id, u32* type, u32* size) {
  const auto found = attributes.find(id);
  if (found == attributes.end()) return nullptr;
  if (type != nullptr) *type = found->second.type;
  if (size != nullptr) *size = found->second.size;
  // An empty array has no address.
  return found->second.size == 0 ? nullptr : found->second.address();
}

}  // namespace

extern "C" {

// With no array, gives the number of classes; with one, fills it with that many.
QZ_EXPORT void getAllClasses(i32* count, _GUID* classes) {
  if (count == nullptr) return;
  const std::vector<_GUID>& all = thisFile().classes;
  if (classes != nullptr) std::copy_n(all.begin(), std::min<size_t>(all.size(), std::max(*count, 0)), classes);
  *count = static_cast<i32>(all.size());
}

// Null when the class, in this file, has no such attribute of its own. The context is not used.
QZ_EXPORT const void* getClassAttribute(const _GUID* classID, const char16_t* /*context*/, u32 attribute, u32* type,
                                        u32* size) {
  if (classID == nullptr) return nullptr;
  const auto found = thisFile().classAttributes.find(*classID);
  return found != thisFile().classAttributes.end() ? answer(found->second, attribute, type, size) : nullptr;
}

QZ_EXPORT const void* getFileAttribute(const char16_t* /*context*/, u32 attribute, u32* type, u32* size) {
  return answer(thisFile().fileAttributes, attribute, type, size);
}
}
