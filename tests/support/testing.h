// What every test includes: GoogleTest, and small helpers for statuses, files and waiting.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qzplatform/guid.h>
#include <qzplatform/tStatus2.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

inline void PrintTo(const _GUID& id, std::ostream* stream) { *stream << nQZPlatform::toString(id); }

namespace nQZTest {

using nQZWELM100::tStatus2;

// The code that `operation(arguments..., status)` leaves in a fresh status. A member takes its object first.
template <typename Operation, typename... Arguments>
i32 codeOf(Operation&& operation, Arguments&&... arguments) {
  tStatus2 status;
  std::invoke(operation, std::forward<Arguments>(arguments)..., status);
  return status.code();
}

// "-223808 tDeviceConfiguration:705", or only the code when it is bare.
std::string originOf(const tStatus2& status);

// Wide text as ASCII, with escapes for the rest.
std::string printable(std::u16string_view text);

// A folder of this test's own, beside its QZ_HOME.
std::filesystem::path scratchDirectory();

// The build's lib/ in the scratch folder, with lib/qzarin/ but for the named modules. The platform finds its modules
// beside its own file, so a program that takes its libraries from there (LD_LIBRARY_PATH) finds none of those.
std::filesystem::path libraryTreeWithout(std::initializer_list<std::string_view> modules);

// Creates the folders on the way.
void writeFile(const std::filesystem::path& file, std::string_view content);
std::string readFile(const std::filesystem::path& file);

// Waits until the condition holds. Gives up only after so long that it never will.
testing::AssertionResult eventually(const std::function<bool()>& condition);

}  // namespace nQZTest
