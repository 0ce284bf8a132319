/*
 * Finds an error number in a table fixed at compile time and returns a view of its message.
 * Nothing is allocated, and the views stay valid for the whole process because they point at
 * string literals.
 */
#include <qzplatform/systemError.h>

#include <algorithm>
#include <iterator>

namespace nQZPlatform {
namespace {

struct tMessage {
  u32 error;
  std::string_view message;
};

// The search takes the first match, so a number needs one row only; it does not rely on the rows
// being sorted.
constexpr tMessage kMessages[] = {
    {0, "The operation succeeded.\r\n"},
    {kSystemErrorFileNotFound, "The file does not exist.\r\n"},
    {3, "The path names a folder that does not exist.\r\n"},
    {4, "Too many files are open.\r\n"},
    {kSystemErrorAccessDenied, "Access is denied.\r\n"},
    {6, "The handle is not valid.\r\n"},
    {kSystemErrorNotEnoughMemory, "There is not enough memory for the command.\r\n"},
    {11, "The program has a format that cannot be loaded.\r\n"},
    {14, "Memory ran out before the operation could end.\r\n"},
    {15, "The drive does not exist.\r\n"},
    {16, "The folder cannot be removed while it is in use.\r\n"},
    {19, "The medium is write-protected.\r\n"},
    {20, "The device does not exist.\r\n"},
    {23, "The data failed its cyclic redundancy check.\r\n"},
    {32, "Another process is using the file.\r\n"},
    {33, "Another process has locked a part of the file.\r\n"},
    {38, "The file ended.\r\n"},
    {39, "The disk is full.\r\n"},
    {80, "The file exists already.\r\n"},
    {kSystemErrorInvalidParameter, "A parameter is not valid.\r\n"},
    {kSystemErrorInsufficientBuffer, "The buffer is too small for the data.\r\n"},
};

}  // namespace

std::optional<std::string_view> systemErrorMessage(u32 error) noexcept {
  // Compares the error field of each row: 5 gives "Access is denied." with its CR LF, while 7 has
  // no row and gives nothing. 0 has a row too, so success also yields a text.
  const auto found = std::ranges::find(kMessages, error, &tMessage::error);
  if (found == std::end(kMessages)) return std::nullopt;
  return found->message;
}

}  // namespace nQZPlatform
