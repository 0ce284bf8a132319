// INI text as devices and callers hand it over: what is read and written back must read back the same, and a value
// put into any text must come back as it was put.
#include <qzorvex/tINIString.h>

#include "fuzzing.h"

using nQZORVEX100::tINIString;
using nQZWELM100::tStatus2;

namespace {

std::string written(const tINIString& ini) {
  std::string text;
  tStatus2 status;
  ini.write(text, status);
  nQZFuzz::require(status.ok(), "an object can always be written");
  return text;
}

// Without the spaces at either end, as the object keeps a value; every other blank is escaped, and stays.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = nQZFuzz::textOf(data, size);
  tStatus2 status;
  tINIString first(status);
  first.read(input.data(), input.size(), status);
  // The first writing may still drop blanks that the names of continued items kept; from then on the text is fixed.
  const std::string once = written(first);
  tINIString second(status);
  second.read(once.data(), once.size(), status);
  const std::string text = written(second);
  tINIString again(status);
  again.read(text.data(), text.size(), status);
  nQZFuzz::require(written(again) == text, "written text reads back as the same sections and items");

  // The first line of the input is a value of its own, put beside what was read.
  const std::string_view value = input.substr(0, input.find_first_of("\r\n"));
  if (value.find('\0') == std::string_view::npos) {
    second.putItem("Fuzz", "Value", value, status);
    std::string found;
    second.getItem("Fuzz", "Value", found, status);
    nQZFuzz::require(found == trimmed(value), "a value comes back as it was put");
    const std::string withValue = written(second);
    tINIString third(status);
    third.read(withValue.data(), withValue.size(), status);
    third.getItem("Fuzz", "Value", found, status);
    nQZFuzz::require(found == trimmed(value), "a value comes back from the written text");
  }
  for (const std::string_view section : {"DEVICE", "Fuzz"}) {
    u32 number = 0;
    i32 signedNumber = 0;
    tStatus2 lookup;
    second.getItem(section, "kAttributeIDDevProductNum", number, lookup);
    second.getItem(section, "Value", signedNumber, lookup);
  }
  nQZFuzz::require(status.ok(), "reading and putting text fails only without memory");
  return 0;
}
