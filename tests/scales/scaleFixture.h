// Custom scales as a caller makes them, and what the store holds of them.
#pragma once

#include <qzorvex/tScaleConfiguration.h>
#include <qzplatform/ksvEZPtr.h>

#include <string>
#include <vector>

#include "session/sessionFixture.h"

namespace nQZTest {

using nQZORVEX100::tName;
using nQZORVEX100::tScaleConfiguration;
using nQZPlatform::guid;
using nQZPlatform::kNullGUID;

inline constexpr i32 kLinear = nQZORVEX100::kScaleKindLinear;
inline constexpr i32 kMapRanges = nQZORVEX100::kScaleKindMapRanges;
inline constexpr i32 kPolynomial = nQZORVEX100::kScaleKindPolynomial;
inline constexpr i32 kTable = nQZORVEX100::kScaleKindTable;

// The two listed scales of the catalogue.
inline constexpr std::u16string_view kListedPercent = u"Percent of 10 V";
inline constexpr std::u16string_view kListedFahrenheit = u"Degrees Fahrenheit";

inline constexpr nQZPlatform::tTextAttribute kStoredName{0xB8C00019};
inline constexpr nQZPlatform::tTextAttribute kStoredDisplayName{0xB8C0000B};
inline constexpr nQZPlatform::tAttribute<u32> kStoredTemporary{0x58C0001F};
inline constexpr nQZPlatform::tAttribute<std::vector<f64>> kStoredFirst{0xE2C06028};
inline constexpr nQZPlatform::tAttribute<std::vector<f64>> kStoredSecond{0xE2C06029};
inline constexpr nQZPlatform::tAttribute<nQZPlatform::tBytes> kStoredStream{0xE2C00012};

// A new scale of the session. Fails the test when it cannot be made.
_GUID makeScale(tTrelConfiguration& session, const std::u16string& name, i32 kind);
// The same, saved under its name and with the session saved.
_GUID makeSavedScale(tTrelConfiguration& session, const std::u16string& name, i32 kind);

// The object in the session's storage.
IksvObjectEZPtr objectOf(tTrelConfiguration& session, const _GUID& id);
bool exists(tTrelConfiguration& session, const _GUID& id);

// What getScaleName gives, or "error" and its code.
std::u16string nameOf(tTrelConfiguration& session, const _GUID& scale);
// The GUID that getScaleByName gives, or the null GUID.
_GUID scaleNamed(tTrelConfiguration& session, const std::u16string& name);

// The texts of report item 151 of the status's description.
std::vector<std::u16string> namedIn(const tStatus2& status);

}  // namespace nQZTest
