#include "foundation/iniEngine.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <new>
#include <vector>

namespace nQZORVEX100 {

struct tIniItem {
  std::string key;
  std::string value;  // as in the text: escapes are still in it, the quotes are not
  u32 line = 0;
  char quote = 0;  // written before and after the value
};

struct tIniSection {
  std::string name;
  std::vector<tIniItem> items;
  u32 line = 0;
};

struct tIniFile {
  // Only ever appended to, so an index stays valid.
  std::vector<tIniSection> sections;
  size_t lastPut = std::numeric_limits<size_t>::max();
  bool allowEmptyValues = false;
  u32 quoteStripping = 0;
  // What getIniString hands out.
  std::string valueBuffer;
};

namespace {

constexpr size_t kValueBufferSize = 256;
constexpr size_t kValueBufferSlack = 1024;
// A continuation key names its base in no more than this.
constexpr size_t kLongestContinuationBase = 255;

// ASCII only: bytes from 0x80 up belong to the code page and are never white space.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(trimmed(a), trimmed(b), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// The number after the first " Line" when decimal digits follow it to the end of the key, and its base.
struct tContinuation {
  std::string_view base;
  i64 number = -1;
  bool valid() const { return number >= 0; }
};

tContinuation continuationOf(std::string_view key) {
  constexpr std::string_view kMarker = " Line";
  const size_t at = key.find(kMarker);
  // npos lies beyond the longest base too.
  if (at > kLongestContinuationBase) return {};
  const std::string_view digits = key.substr(at + kMarker.size());
  if (digits.empty() || !std::ranges::all_of(digits, isDigit)) return {};
  i32 number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return {};
  return {key.substr(0, at), number};
}

// A run starts at an item numbered 1 and takes the continuation items right behind it, whatever their bases, up to the
// next item numbered 1. It becomes one item under the first item's base.
void mergeContinuations(tIniSection& section) {
  auto& items = section.items;
  for (size_t first = 0; first < items.size(); ++first) {
    const tContinuation head = continuationOf(items[first].key);
    if (head.number != 1) continue;
    size_t end = first + 1;
    for (; end < items.size(); ++end) {
      const tContinuation next = continuationOf(items[end].key);
      if (!next.valid() || next.number == 1) break;
    }
    std::string value;
    for (size_t i = first; i < end; ++i) value += items[i].value;
    items[first].key = std::string(head.base);
    items[first].value = std::move(value);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                items.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

void stripQuotes(const tIniFile& file, tIniItem& item) {
  const std::string& value = item.value;
  if (value.size() < 2 || value.front() != value.back()) return;
  if (value.front() == '"' && (file.quoteStripping & kIniStripDoubleQuotes) != 0) {
    item.quote = '"';
  } else if (value.front() != '\'' || (file.quoteStripping & kIniStripSingleQuotes) == 0) {
    return;
  }
  item.value = value.substr(1, value.size() - 2);
}

// `current` is the index of the section that the text's last header began, npos before the first.
void readLine(tIniFile& file, std::string_view line, u32 number, size_t& current) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() == ';') return;

  if (line.front() == '[') {
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return;
    const std::string_view name = trimmed(line.substr(1, close - 1));
    if (name.empty()) return;
    file.sections.push_back({std::string(name), {}, number});
    current = file.sections.size() - 1;
    return;
  }

  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view key = trimmed(line.substr(0, equals));
  const std::string_view value = trimmed(line.substr(equals + 1));
  if (key.empty() || (value.empty() && !file.allowEmptyValues)) return;
  // Items before the text's first header belong to no section.
  if (current == std::string_view::npos) return;
  tIniItem item{std::string(key), std::string(value), number, 0};
  stripQuotes(file, item);
  file.sections[current].items.push_back(std::move(item));
}

// Control characters and the two that delimit escapes are escaped; every other byte is written as it is.
std::string escaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<u8>(c);
    switch (c) {
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        // A NUL is escaped too, so that the text stays readable as a C string.
        if (byte < 0x20 || byte == 0x7F) {
          text += "\\x";
          text += kHex[byte >> 4];
          text += kHex[byte & 0xF];
        } else {
          text += c;
        }
    }
  }
  return text;
}

int hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void unescapeInto(std::string_view raw, std::string& value) {
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      value += raw[i];
      continue;
    }
    if (++i == raw.size()) break;  // a lone backslash at the end
    switch (raw[i]) {
      case 'n':
        value += '\n';
        break;
      case 't':
        value += '\t';
        break;
      case 'x': {
        if (raw.size() - i - 1 < 2) return;  // the value ends before the two digits
        const int high = hexDigit(raw[i + 1]);
        const int low = hexDigit(raw[i + 2]);
        if (high < 0 || low < 0) {
          // Not an escape that the writer makes: keep the 'x', as after any other backslash.
          value += 'x';
        } else {
          value += static_cast<char>(high * 16 + low);
          i += 2;
        }
        break;
      }
      default:
        value += raw[i];  // a backslash, a double quote, or any other character
    }
  }
}

const tIniItem* findItem(const tIniFile& file, std::string_view section, std::string_view key) {
  const auto found =
      std::ranges::find_if(file.sections, [&](const tIniSection& s) { return sameName(s.name, section); });
  if (found == file.sections.end()) return nullptr;
  const auto item = std::ranges::find_if(found->items, [&](const tIniItem& i) { return sameName(i.key, key); });
  return item == found->items.end() ? nullptr : &*item;
}

// Optional blanks, an optional sign, decimal digits, optional blanks. Blank values were told apart before.
template <typename Number>
bool parseNumber(std::string_view text, Number& number) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    if (negative && !std::numeric_limits<Number>::is_signed) return false;
    text.remove_prefix(1);
  }
  if (text.empty() || !std::ranges::all_of(text, isDigit)) return false;
  i64 magnitude = 0;
  for (const char digit : text) {
    magnitude = magnitude * 10 + (digit - '0');
    if (magnitude > i64{std::numeric_limits<u32>::max()}) return false;
  }
  const i64 signedValue = negative ? -magnitude : magnitude;
  if (signedValue < i64{std::numeric_limits<Number>::min()} || signedValue > i64{std::numeric_limits<Number>::max()})
    return false;
  number = static_cast<Number>(signedValue);
  return true;
}

template <typename Number>
i32 getNumber(tIniFile* file, std::string_view section, std::string_view key, Number& value, i32 malformed) noexcept {
  if (file == nullptr) return kIniInvalidArgument;
  const tIniItem* item = findItem(*file, section, key);
  if (item == nullptr || trimmed(item->value).empty()) return 0;
  return parseNumber(item->value, value) ? 1 : malformed;
}

i32 put(tIniFile* file, std::string_view section, std::string_view key, std::string_view value, char quote) {
  if (file == nullptr) return kIniInvalidArgument;
  section = trimmed(section);
  key = trimmed(key);
  if (section.empty() || key.empty()) return kIniInvalidArgument;
  tIniItem item{std::string(key), std::string(trimmed(value)), 0, quote};

  auto& sections = file->sections;
  size_t index = file->lastPut;
  if (index >= sections.size() || !sameName(sections[index].name, section)) {
    const auto found = std::ranges::find_if(sections, [&](const tIniSection& s) { return sameName(s.name, section); });
    index = static_cast<size_t>(found - sections.begin());
  }
  if (index == sections.size()) {
    sections.push_back({std::string(section), {}, 0});
  } else {
    std::erase_if(sections[index].items, [&](const tIniItem& i) { return sameName(i.key, key); });
  }
  sections[index].items.push_back(std::move(item));
  file->lastPut = index;
  return 0;
}

}  // namespace

void tIniFileDeleter::operator()(tIniFile* file) const noexcept { destroyIniFile(file); }

tIniFilePtr createIniFile() noexcept {
  try {
    tIniFilePtr file(new tIniFile);
    file->valueBuffer.reserve(kValueBufferSize);
    return file;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void destroyIniFile(tIniFile* file) noexcept { delete file; }

void setIniReadOptions(tIniFile* file, bool allowEmptyValues, u32 quoteStripping) noexcept {
  if (file == nullptr) return;
  file->allowEmptyValues = allowEmptyValues;
  file->quoteStripping = quoteStripping;
}

i32 readIniText(tIniFile* file, tIniLineReader reader, void* context) noexcept {
  if (file == nullptr) return kIniInvalidArgument;
  const size_t known = file->sections.size();
  try {
    std::string line;
    line.reserve(kValueBufferSize);
    u32 number = 0;
    size_t current = std::string_view::npos;
    i32 result = 0;
    while ((result = reader(context, line)) > 0) readLine(*file, line, ++number, current);
    if (result < 0) return result;
    // Sections already there were merged when they were read.
    for (size_t i = known; i < file->sections.size(); ++i) mergeContinuations(file->sections[i]);
    return 0;
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
}

i32 writeIniText(const tIniFile* file, tIniLineWriter writer, void* context) noexcept {
  if (file == nullptr) return kIniInvalidArgument;
  try {
    std::string line;
    for (const tIniSection& section : file->sections) {
      line.assign("[").append(section.name).append("]");
      if (const i32 result = writer(context, line); result < 0) return result;
      for (const tIniItem& item : section.items) {
        line.assign(item.key).append(" = ");
        if (item.quote != 0) line += item.quote;
        line += item.value;
        if (item.quote != 0) line += item.quote;
        if (const i32 result = writer(context, line); result < 0) return result;
      }
      if (const i32 result = writer(context, {}); result < 0) return result;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
}

i32 getIniString(tIniFile* file, std::string_view section, std::string_view key, std::string_view& value) noexcept {
  if (file == nullptr) return kIniInvalidArgument;
  const tIniItem* item = findItem(*file, section, key);
  if (item == nullptr) return 0;
  try {
    // Unescaping never lengthens a value. A buffer far larger than needed is given back.
    std::string& buffer = file->valueBuffer;
    const size_t needed = item->value.size() + 1;
    if (buffer.capacity() < needed || buffer.capacity() > needed + kValueBufferSlack) {
      std::string fresh;
      fresh.reserve(std::max(needed, kValueBufferSize));
      buffer.swap(fresh);
    }
    buffer.clear();
    unescapeInto(item->value, buffer);
    value = buffer;
    return 1;
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
}

i32 getIniU32(tIniFile* file, std::string_view section, std::string_view key, u32& value) noexcept {
  return getNumber(file, section, key, value, kIniMalformedU32);
}

i32 getIniI32(tIniFile* file, std::string_view section, std::string_view key, i32& value) noexcept {
  return getNumber(file, section, key, value, kIniMalformedI32);
}

i32 putIniU32(tIniFile* file, std::string_view section, std::string_view key, u32 value) noexcept {
  try {
    return put(file, section, key, std::to_string(value), 0);
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
}

i32 putIniString(tIniFile* file, std::string_view section, std::string_view key, std::string_view value) noexcept {
  try {
    return put(file, section, key, escaped(value), '"');
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
}

}  // namespace nQZORVEX100
