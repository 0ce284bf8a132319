// The chain of templates in a sensor's electronic data sheet. A data sheet is a bit stream: 64 bits of basic data,
// then templates, each introduced by a 2-bit selector (0 for another template, 3 for the end) and its 8-bit ID. The
// walker does not interpret a template; it knows, by its ID and the few select fields that choose between layouts,
// how many bits it takes. Free functions without state. Any thread.
//
// Every function does nothing, and gives 0 or the position that it was given, when the status holds an error. Every
// fault of the bits is the bare code kErrorMalformedTEDS.
#pragma once

#include <qzorvex/common.h>

#include <vector>

namespace nQZORVEX100 {

// One template of a stream: its ID, and the position of the bit that its 8-bit ID field starts at.
struct tTedsTemplateEntry {
  u8 id = 0;
  u32 position = 0;
};

// Bit k of the stream is bit k mod 8, least significant first, of byte k / 8.
using tTedsBits = std::vector<u8>;

// Appends the templates that follow the basic data, in stream order; those before a fault stay appended. An empty
// stream, a selector of 1 or 2, an ID or a select value that no layout has, and a field that runs past the end are
// faults. So is a last template that ends beyond the stream, unless the chain holds a template of ID 0 or 1, whose
// data may be cut short. A stream of exactly 64 bits holds no template.
void walkTedsTemplates(const tTedsBits& bits, std::vector<tTedsTemplateEntry>& entries, i32& status);

// The `count` bits (at most 32) from `position` on, the first bit read becoming bit 0. A position at or past the end,
// or a count above 32, gives 0; a field that runs past the end gives the bits read before it. Both are faults.
u32 readTedsBits(const tTedsBits& bits, u32 position, u8 count, i32& status);

// The position just after the template, from its ID and the position of its ID field.
u32 nextTedsTemplatePosition(const tTedsBits& bits, const tTedsTemplateEntry& entry, i32& status);

// 1 when an entry has the ID.
u32 tedsTemplateListContains(const std::vector<tTedsTemplateEntry>& entries, u32 id, i32& status);

}  // namespace nQZORVEX100
