// INI text held as an object: sections of `key = value` items that can be read from text, looked up, added to and
// written back as text. Discovered network devices are handed out in this form.
//
// Text is narrow, in the machine's code page; the object does not convert it. Names of sections and keys are matched
// without regard to ASCII case and to white space around them. The first section of a name and the first item of a key
// in it are the ones found. A text value comes back as it was put, less the spaces at either end.
//
// One thread at a time may use an object, also for the const members, which share a buffer of the object. Different
// objects may be used on different threads.
#pragma once

#include <qzorvex/common.h>

#include <memory>
#include <string>
#include <string_view>

namespace nQZORVEX100 {

struct tIniFile;

class QZ_EXPORT tINIString {
 public:
  // An empty text. kErrorOutOfMemory when the engine object cannot be made; every later call then gives
  // kErrorIniFailure.
  explicit tINIString(tStatus2& status);
  ~tINIString();
  tINIString(const tINIString&) = delete;
  tINIString& operator=(const tINIString&) = delete;

  // Adds the sections of `length` bytes of text to those already held. Empty items are kept and double quotes around
  // a value are removed; lines that are neither a header, an item nor a ';' comment are skipped, and so are items
  // before the first header. A run of items keyed "<key> Line1", "<key> Line2" and so on becomes one item of the key
  // "<key>", whose value joins theirs. kErrorNullArgument when `text` is null.
  void read(const char* text, size_t length, tStatus2& status);

  // The unescaped value, or an empty text when there is no such item.
  void getItem(std::string_view section, std::string_view key, std::string& value, tStatus2& status) const;
  // Replace `value` when the item exists and is not blank. kErrorIniMalformedNumber when it is no decimal number of
  // that type; `value` is then kept.
  void getItem(std::string_view section, std::string_view key, u32& value, tStatus2& status) const;
  void getItem(std::string_view section, std::string_view key, i32& value, tStatus2& status) const;

  // Replace every item of the key in the section with one at the section's end; a missing section is appended.
  // A number is stored in decimal, a text escaped and in double quotes. kErrorIniFailure for an empty section or key.
  void putItem(std::string_view section, std::string_view key, u32 value, tStatus2& status);
  void putItem(std::string_view section, std::string_view key, std::string_view value, tStatus2& status);
  // A null text is put as the empty one.
  void putItem(std::string_view section, std::string_view key, const char* value, tStatus2& status);

  // Replaces `text` with the whole object: per section a header, one line per item and an empty line.
  void write(std::string& text, tStatus2& status) const;

 private:
  struct QZ_HIDDEN tFileDeleter {
    void operator()(tIniFile* file) const noexcept;
  };
  std::unique_ptr<tIniFile, tFileDeleter> _file;
};

}  // namespace nQZORVEX100
