#include "network/tMultipartForm.h"

namespace nQZORVEX100 {
namespace {

constexpr std::string_view kBoundary = "-----boundary0";
constexpr std::string_view kNestedBoundary = "-----boundary1";
constexpr std::string_view kCRLF = "\r\n";
constexpr std::string_view kOctetStream = "Content-Type: application/octet-stream";

// A name in a header's quoted text: a quotation mark, CR or LF would end the text or the header.
std::string quotedName(std::string_view name) {
  std::string quoted = "\"";
  for (const char unit : name) {
    switch (unit) {
      case '"':
        quoted += "%22";
        break;
      case '\r':
        quoted += "%0D";
        break;
      case '\n':
        quoted += "%0A";
        break;
      default:
        quoted += unit;
    }
  }
  return quoted + "\"";
}

}  // namespace

void appendDecimal(std::string& text, u64 value) { text += std::to_string(value); }

void tMultipartForm::addField(std::string name, std::string value) {
  _fields.emplace_back(std::move(name), std::move(value));
}

void tMultipartForm::addFile(const std::string& fieldName, std::string fileName, std::string content) {
  _files[fieldName].emplace_back(std::move(fileName), std::move(content));
}

bool tMultipartForm::anyPartHolds(std::string_view text) const {
  for (const auto& [name, value] : _fields) {
    if (value.find(text) != std::string::npos) return true;
  }
  for (const auto& [name, group] : _files) {
    for (const auto& [fileName, content] : group) {
      if (content.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

std::string tMultipartForm::boundaryFree(std::string_view base) const {
  std::string chosen(base);
  for (u64 suffix = 0; anyPartHolds(chosen); ++suffix) chosen = std::string(base) + "-" + std::to_string(suffix);
  return chosen;
}

std::string tMultipartForm::boundary() const { return boundaryFree(kBoundary); }
std::string tMultipartForm::nestedBoundary() const { return boundaryFree(kNestedBoundary); }

void tMultipartForm::buildHeaders(std::string& headers, u64 length, tStatus2& status) const {
  guarded(status, [&] {
    headers = "Content-Type: multipart/form-data; boundary=" + boundary();
    if (!_fields.empty() || !_files.empty()) {
      headers += "\nContent-Length: ";
      appendDecimal(headers, length);
    }
  });
}

void tMultipartForm::buildBody(std::string& body, tStatus2& status) const {
  guarded(status, [&] {
    const std::string outer = boundary();
    const std::string nested = nestedBoundary();
    body.clear();
    for (const auto& [name, group] : _files) {
      if (group.empty()) continue;
      body.append("--").append(outer).append(kCRLF);
      if (group.size() == 1) {
        const auto& [fileName, content] = group.front();
        body.append("Content-Disposition: form-data; name=").append(quotedName(name));
        body.append("; filename=").append(quotedName(fileName)).append(kCRLF);
        body.append(kOctetStream).append(kCRLF).append(kCRLF).append(content).append(kCRLF);
        continue;
      }
      body.append("Content-Disposition: form-data; name=").append(quotedName(name)).append(kCRLF);
      body.append("Content-Type: multipart/mixed; boundary=").append(nested).append(kCRLF).append(kCRLF);
      for (const auto& [fileName, content] : group) {
        body.append("--").append(nested).append(kCRLF);
        body.append("Content-Disposition: file; filename=").append(quotedName(fileName)).append(kCRLF);
        body.append(kOctetStream).append(kCRLF).append(kCRLF).append(content).append(kCRLF);
      }
      body.append("--").append(nested).append("--").append(kCRLF);
    }
    for (const auto& [name, value] : _fields) {
      body.append("--").append(outer).append(kCRLF);
      body.append("Content-Disposition: form-data; name=").append(quotedName(name)).append(kCRLF).append(kCRLF);
      body.append(value).append(kCRLF);
    }
    body.append("--").append(outer).append("--").append(kCRLF);
  });
}

}  // namespace nQZORVEX100
