// GUIDs and lists as the flat interface writes them: "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lowercase, without
// braces, and lists joined by '|' with no separator after the last. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

inline constexpr size_t kGuidTextLength = 36;
inline constexpr char kListSeparator = '|';
// What a GUID list's length export counts for each GUID: more than the 37 bytes that the getter writes for it.
inline constexpr u32 kGuidListEntrySize = 40;
// What the length exports of chassis, carriers and items count for each GUID instead.
inline constexpr u32 kCompactGuidListEntrySize = 39;

// Reads the digits at their fixed places and never fails: the empty text is the null GUID, a character that is no
// hexadecimal digit counts as 0, and so does a place beyond the end. The separators are not looked at.
_GUID parseGuidText(std::string_view text);

// Always the 36 characters.
std::string formatGuidText(const _GUID& id);

// Appends the GUIDs of the list in order, passing over empty pieces and those that read as the null GUID.
void splitGuidList(std::string_view list, std::vector<_GUID>& ids);

// The text that joinGuidList writes: 37 bytes for each GUID with the NUL, 1 for an empty list.
std::string guidListText(const std::vector<_GUID>& ids);

// Writes the list and its NUL into a buffer that the caller sized.
void joinGuidList(const std::vector<_GUID>& ids, char* buffer);

// Empties `joined` and then appends the names with '|' between them.
void joinNameList(const std::vector<std::u16string>& names, std::u16string& joined);

}  // namespace nQZORVEX100
