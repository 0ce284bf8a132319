// Finds the configuration store and opens its configurations.
//
// The store is not linked. Its two modules, ksv.dll and ksvutils.dll, lie in the folder that the registry names; they
// are loaded on first use and stay loaded, and a load that failed is not tried again. Every configuration that the
// library opens comes through here. The first successful open of each kind also opens the local configuration, which
// the process then holds until it ends. Any thread.
#pragma once

#include <qzplatform/ksv.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "foundation/operation.h"

namespace nQZORVEX100 {

// The registry key whose values name the store's folder.
inline constexpr std::string_view kStoreLocationKey = R"(Software\Qzarin\Pandrel)";

// Every configuration that the library opens is opened with this flag, whatever the caller asks for.
inline constexpr u32 kLibraryOpenFlag = 0x40;

// One reference to an opened configuration, or none.
using tConfigurationHolder = nQZPlatform::tRef<IksvConfiguration>;

// The registry's values, each absent or a path.
struct tStoreLocation {
  std::optional<std::filesystem::path> currentKsvPath;
  std::optional<std::filesystem::path> selfRegisteredKsvPath;
  std::optional<std::filesystem::path> currentPath;
  std::optional<std::filesystem::path> selfRegisteredPath;
};

// The folder of the modules: the store's own values first, then those of the program that installed it. The modules'
// names follow the folder's text directly, so a folder ends in a separator.
std::filesystem::path chooseStoreFolder(const tStoreLocation& location);

// Loads and initialises the store once. Gives what the store's initialisation gave on the first call, 0 afterwards.
// Nobody needs to look at it: a store that is missing makes every open fail.
i32 storeInitialize();

// Both give the configuration with one reference for the caller, or null, and write the store's result where `result`
// points, unless that is null. A store that is missing or lacks the entry point gives E_FAIL, a null `options`
// E_POINTER.
IksvConfiguration* ksvGetConfigurationWrapped(const char16_t* url, u32 flags, HRESULT* result);
IksvConfiguration* ksvGetConfigurationExWrapped(const _ksvStartupOptions* options, HRESULT* result);

// Empty the holder, then fill it. A failure of the store is its result taken as the code, not mapped.
// openConfigurationByOptions adds kLibraryOpenFlag to the caller's record.
void openConfigurationByURL(tConfigurationHolder& holder, const char16_t* url, u32 flags, tStatus2& status);
void openConfigurationByOptions(tConfigurationHolder& holder, _ksvStartupOptions* options, tStatus2& status);

// Task memory, as the store hands out its texts. Null for 0xFFFFFFFF bytes or more, or when there is no memory.
void* taskMemAlloc(u64 size) noexcept;
void taskMemFree(void* block) noexcept;

}  // namespace nQZORVEX100
