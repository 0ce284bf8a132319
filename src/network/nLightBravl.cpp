#include "network/nLightBravl.h"

#include <arpa/inet.h>
#include <expat.h>

#include <algorithm>

#include <array>

#include "foundation/qznesk/stringUtilities.h"
#include "network/qztusko/nNetwork.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"nLightBravl"};
constexpr tErrorUnit kHelpersUnit{"bravlHelpers"};

constexpr u16 kBravlPort = 3580;
constexpr std::string_view kBravlServerPath = "qzbravl/server";
constexpr std::string_view kBravlSearchBody =
    "Version=00010001&Plugins=NetworkConfig&Function=SearchForItemsAndProperties&";
constexpr u32 kBravlVersion = 0x10001;
constexpr u32 kDeviceBag = 4;
constexpr u32 kInterfaceBag = 5;
constexpr int kSendTries = 5;

constexpr std::u16string_view kRoot = u"QZBravl_Results";
constexpr std::u16string_view kBags = u"PropertyBags";
constexpr std::u16string_view kBag = u"PropertyBag";
constexpr std::u16string_view kProperty = u"Property";

// Every open-element path must be a prefix of one of these.
constexpr std::array<std::u16string_view, 3> kShortPath{kRoot, kBag, kProperty};
constexpr std::array<std::u16string_view, 4> kLongPath{kRoot, kBags, kBag, kProperty};

struct tParseContext {
  std::vector<std::u16string> path;
  std::vector<tPropertyBag>* bags;
  u32 tag = 0;
  u32 type = 0;
  std::u16string value;
  tStatus2 status;
};

template <size_t Size>
bool isPrefixOf(const std::vector<std::u16string>& path, const std::array<std::u16string_view, Size>& accepted) {
  if (path.size() > Size) return false;
  for (size_t depth = 0; depth < path.size(); ++depth) {
    if (path[depth] != accepted[depth]) return false;
  }
  return true;
}

std::u16string wide(const XML_Char* utf8, int length, tStatus2& status) {
  std::u16string text;
  utf8ToWideString(std::string_view(utf8, static_cast<size_t>(length)), text, status);
  return text;
}

std::u16string wide(const XML_Char* utf8, tStatus2& status) {
  return wide(utf8, static_cast<int>(std::char_traits<char>::length(utf8)), status);
}

// Like the C library's signed conversion to int: the digits up to the first that is none.
i32 readSigned(std::u16string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  i64 value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = std::min<i64>(value * 10 + (text[at] - u'0'), i64{1} << 32);
  }
  value = negative ? -value : value;
  return static_cast<i32>(std::clamp<i64>(value, INT32_MIN, INT32_MAX));
}

void XMLCALL onStartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& context = *static_cast<tParseContext*>(data);
  tStatus2& status = context.status;
  if (status.failed()) return;
  guarded(status, [&] {
    const std::u16string element = wide(name, status);
    if (status.failed()) return;
    context.path.push_back(element);
    if (!isPrefixOf(context.path, kShortPath) && !isPrefixOf(context.path, kLongPath)) {
      return kUnit.raise(status, kErrorUnusableReply, 108);
    }
    if (element == kRoot) {
      bool versionValid = false;
      for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
        const std::u16string key = wide(attribute[0], status);
        const std::u16string value = wide(attribute[1], status);
        if (status.failed()) return;
        if (key == u"version") {
          versionValid = nLightBravl::readUnsigned(value, 16) == kBravlVersion;
        } else if (key == u"hr") {
          if (static_cast<i32>(nLightBravl::readUnsigned(value, 10)) < 0) {
            return kUnit.raise(status, kErrorUnusableReply, 192);
          }
        } else {
          return kUnit.raise(status, kErrorUnusableReply, 198);
        }
      }
      if (!versionValid) kUnit.raise(status, kErrorUnusableReply, 203);
    } else if (element == kBags) {
      context.bags->clear();
    } else if (element == kBag) {
      context.tag = 0;
      context.type = 0;
      context.value.clear();
      context.bags->emplace_back();
    } else if (element == kProperty) {
      for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
        const std::u16string key = wide(attribute[0], status);
        const std::u16string value = wide(attribute[1], status);
        if (status.failed()) return;
        if (key == u"tag") {
          context.tag = nLightBravl::readUnsigned(value, 16);
        } else if (key == u"type") {
          context.type = nLightBravl::readUnsigned(value, 16);
        } else {
          return kUnit.raise(status, kErrorUnusableReply, 240);
        }
      }
    } else {
      kUnit.raise(status, kErrorUnusableReply, 247);
    }
  });
}

void storeValue(tParseContext& context) {
  // The paths allow a Property only inside a PropertyBag, so a bag is open.
  tPropertyBag& bag = context.bags->back();
  switch (context.type) {
    case 1:
      bag.type1[context.tag] = readSigned(context.value);
      break;
    case 2:
      bag.type2[context.tag] = readSigned(context.value);
      break;
    case 3:
      bag.numbers[context.tag] = nLightBravl::readUnsigned(context.value, 10);
      break;
    case 6:
      bag.texts[context.tag] = context.value;
      break;
    default:
      break;
  }
}

void XMLCALL onEndElement(void* data, const XML_Char* name) {
  auto& context = *static_cast<tParseContext*>(data);
  tStatus2& status = context.status;
  if (status.failed()) return;
  guarded(status, [&] {
    if (context.path.empty()) return kUnit.raise(status, kErrorUnusableReply, 267);
    if (wide(name, status) != context.path.back()) return kUnit.raise(status, kErrorUnusableReply, 276);
    const bool property = context.path.back() == kProperty;
    context.path.pop_back();
    if (property) {
      if (context.tag == 0 || context.type == 0 || (context.type != 6 && context.value.empty())) {
        return kUnit.raise(status, kErrorUnusableReply, 293);
      }
      storeValue(context);
    }
    context.tag = 0;
    context.type = 0;
    context.value.clear();
  });
}

void XMLCALL onCharacterData(void* data, const XML_Char* text, int length) {
  auto& context = *static_cast<tParseContext*>(data);
  tStatus2& status = context.status;
  if (status.failed()) return;
  guarded(status, [&] {
    // Not even white space may stand outside a value.
    if (context.path.empty() || context.path.back() != kProperty) {
      return kUnit.raise(status, kErrorUnusableReply, 310);
    }
    context.value += wide(text, length, status);
  });
}

struct tParserDeleter {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

u32 nLightBravl::readUnsigned(std::u16string_view text, int radix) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  if (radix == 16 && at + 1 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X')) {
    at += 2;
  }
  u64 value = 0;
  bool overflow = false;
  for (; at < text.size(); ++at) {
    const char16_t unit = text[at];
    int digit = unit >= u'0' && unit <= u'9'   ? unit - u'0'
                : unit >= u'a' && unit <= u'z' ? unit - u'a' + 10
                : unit >= u'A' && unit <= u'Z' ? unit - u'A' + 10
                                               : 99;
    if (digit >= radix) break;
    value = value * static_cast<u64>(radix) + static_cast<u64>(digit);
    if (value > 0xFFFFFFFFu) {
      overflow = true;
      value = 0xFFFFFFFFu;
    }
  }
  if (overflow) return 0xFFFFFFFFu;
  return negative ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
}

void nLightBravl::parseResults(std::string_view reply, std::vector<tPropertyBag>& bags, tStatus2& status) {
  guarded(status, [&] {
    if (reply.empty()) return;
    const std::unique_ptr<XML_ParserStruct, tParserDeleter> parser(XML_ParserCreate("UTF-16"));
    if (parser == nullptr) return kUnit.raise(status, kErrorOutOfMemory);
    bags.clear();
    tParseContext context;
    context.bags = &bags;
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), onStartElement, onEndElement);
    XML_SetCharacterDataHandler(parser.get(), onCharacterData);
    // A document that the parser rejects is reported as such, even when a handler had already found a fault.
    if (XML_Parse(parser.get(), reply.data(), static_cast<int>(reply.size()), 1) == XML_STATUS_ERROR) {
      kUnit.raise(status, kErrorUnusableReply, 349);
    }
    status.merge(context.status);
    if (status.ok() && bags.empty()) kUnit.raise(status, kErrorUnusableReply, 356);
  });
}

void nLightBravl::searchForItemsAndProperties(tHTTPWrapper& wrapper, const std::u16string& address,
                                              tPropertyBag& device, std::vector<tPropertyBag>& interfaces,
                                              tStatus2& status) {
  guarded(status, [&] {
    interfaces.clear();
    std::string host;
    wideToNarrowString(address, host, status);
    if (status.failed()) return;
    nQZPlatform::tHttpRequest request;
    request.method = "POST";
    request.host = host;
    request.port = kBravlPort;
    request.path = kBravlServerPath;
    request.headers = {std::string(kFormContentTypeHeader)};
    request.body = kBravlSearchBody;

    std::string reply;
    for (int attempt = 0; attempt < kSendTries; ++attempt) {
      tStatus2 attemptStatus = status;
      wrapper.request(request, reply, attemptStatus);
      if (attemptStatus.ok()) break;
      if ((attemptStatus.code() != kErrorSendFailed && attemptStatus.code() != kErrorReceiveFailed) ||
          wrapper.replyWasTooLarge()) {
        return status.merge(attemptStatus);
      }
      reply.clear();
    }
    std::vector<tPropertyBag> bags;
    parseResults(reply, bags, status);
    if (status.failed()) return;
    bool haveDevice = false;
    for (const auto& bag : bags) {
      const u32* kind = bag.number(nBravlTag::kBagKind);
      if (kind != nullptr && *kind == kDeviceBag) {
        device = bag;
        haveDevice = true;
      } else if (kind != nullptr && *kind == kInterfaceBag) {
        interfaces.push_back(bag);
      }
    }
    if (!haveDevice) return kUnit.raise(status, kErrorUnusableReply, 568);
    if (interfaces.empty()) kUnit.raise(status, kErrorUnusableReply, 573);
  });
}

std::u16string bravlHelpers::queryHostByName(const std::u16string& hostname, tHTTPWrapper& wrapper,
                                             tPropertyBag& device, std::vector<tPropertyBag>& interfaces,
                                             tStatus2& status) {
  return guarded(status, [&]() -> std::u16string {
    std::string narrow;
    wideToNarrowString(hostname, narrow, status);
    nNetwork::tStatus record;
    const u32 address = status.ok() ? nNetwork::resolveHostIPv4(narrow, record) : 0;
    if (status.ok() && (record.code < 0 || address == 0)) kHelpersUnit.raise(status, kErrorUnusableReply, 86);
    if (status.failed()) return {};
    std::u16string dotted;
    narrowToWideString(nNetwork::dottedText(ntohl(address)), dotted, status);
    nLightBravl::searchForItemsAndProperties(wrapper, dotted, device, interfaces, status);
    if (status.failed()) return {};
    const bool named = std::any_of(interfaces.begin(), interfaces.end(), [&](const tPropertyBag& bag) {
      const std::u16string* text = bag.text(nBravlTag::kInterfaceAddress);
      return text != nullptr && *text == dotted;
    });
    if (!named) {
      for (auto& bag : interfaces) bag.texts[nBravlTag::kInterfaceAddress] = dotted;
    }
    return dotted;
  });
}

std::u16string bravlHelpers::queryHostByNameWithTimeout(const std::u16string& hostname, u32 timeoutMilliseconds,
                                                        tPropertyBag& device, std::vector<tPropertyBag>& interfaces,
                                                        tStatus2& status) {
  if (status.failed()) return {};
  tHTTPWrapper wrapper(kQueryErrorMap);
  wrapper.setTimeouts(timeoutMilliseconds, timeoutMilliseconds, timeoutMilliseconds);
  return queryHostByName(hostname, wrapper, device, interfaces, status);
}

}  // namespace nQZORVEX100
