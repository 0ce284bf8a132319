// The fields and files of a configuration submission, written as a multipart/form-data request. Files of one field
// name go together in a nested multipart/mixed part. Files come before fields, and groups of files are in byte order
// of their names.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

class tMultipartForm {
 public:
  void addField(std::string name, std::string value);
  void addFile(const std::string& fieldName, std::string fileName, std::string content);

  // "Content-Type: multipart/form-data; boundary=...", and when the form holds anything, a line feed and
  // "Content-Length: " with the length.
  void buildHeaders(std::string& headers, u64 length, tStatus2& status) const;
  void buildBody(std::string& body, tStatus2& status) const;

  // The boundaries that the form uses: the usual ones, unless a value or a content holds one of them.
  std::string boundary() const;
  std::string nestedBoundary() const;

 private:
  bool anyPartHolds(std::string_view text) const;
  std::string boundaryFree(std::string_view base) const;

  std::vector<std::pair<std::string, std::string>> _fields;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> _files;
};

// The decimal digits of the value.
void appendDecimal(std::string& text, u64 value);

}  // namespace nQZORVEX100
