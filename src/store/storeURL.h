// Store URLs: where the configuration that a URL names lives, as far as the library needs to know it.
//
// The empty host is this computer, a dotted-quad address another computer, "::RT::name" after it a target behind that
// computer, and a URL holding "KSVOFFLINESTORAGE=" an offline storage, which is never parsed. Any thread.
#pragma once

#include <qzplatform/ksv.h>

#include <string>
#include <string_view>

#include "foundation/operation.h"

namespace nQZORVEX100 {

// The marker of an offline storage's URL. It is matched with case.
inline constexpr std::u16string_view kOfflineStorageMarker = u"KSVOFFLINESTORAGE=";

// The position of the first marker, else npos.
size_t findOfflineMarker(std::u16string_view url) noexcept;

// These three hand out a text in task memory, which the caller frees with taskMemFree, and leave `text` alone when
// they fail. A null or empty URL gives E_INVALIDARG, a null `text` E_POINTER, no memory E_OUTOFMEMORY.

// The text before the first ':', which must be four numbers of at most 255 separated by '.'. E_FAIL when it does not
// start with a digit or is no such address.
HRESULT parseKSVURLHost(const char16_t* url, char16_t** text) noexcept;

// "RT::name" for a URL whose first ':' opens "::RT::name", up to the next ':'. Without ':' or "::RT::", the empty
// text and S_FALSE; with "::RT::" elsewhere, E_FAIL.
HRESULT parseKSVURLTarget(const char16_t* url, char16_t** text) noexcept;

// The host as the remote hosts' service locator knows it: "a.b.c.d", or "a.b.c.d::RT::name" for a target. Any failure
// of the two above is E_FAIL.
HRESULT getSvcLocHostnameFromURL(const char16_t* url, char16_t** text) noexcept;

// The same with a status, and an offline storage's URL is its own host. A failure is raised with its HRESULT as the
// code, and leaves `host` as it was.
void getSvcLocHostnameFromKSVURL(const std::u16string& url, std::u16string& host, tStatus2& status);

// The host of the session on a storage of that URL: empty for this computer, else the service locator's host, or the
// whole URL of an offline storage.
void sessionHostnameFromStorageURL(const std::u16string& url, std::u16string& host, tStatus2& status);

}  // namespace nQZORVEX100
