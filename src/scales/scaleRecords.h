// What the members of the scale area share: the records in which custom scales are edited, the cache of the process
// that holds them, and the origin of the area's errors.
//
// A record holds every value of one scale that a save writes. It comes into the cache with the first change to the
// scale, and leaves it when the scale is saved or destroyed; all sessions of the process share it. Every function here
// and every use of a record runs with the per-process mutex held.
#pragma once

#include <qzorvex/tScaleConfiguration.h>
#include <qzplatform/ksvEZPtr.h>

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

struct tCustomScaleRecord {
  _GUID scale{};
  std::u16string name;
  std::u16string description;
  tScaleKind kind = 0;
  std::u16string engineeringUnits;
  i32 rawUnitsFirst = 0;
  i32 rawUnitsSecond = 0;
  // Linear and polynomial scales.
  std::vector<f64> forwardCoefficients;
  std::vector<f64> reverseCoefficients;
  // Map-ranges and table scales.
  std::vector<f64> firstValues;
  std::vector<f64> secondValues;
  std::u16string author;
  u32 pandrelLockState = 0;
  u32 pandrelDeleteState = 0;
};

// The two fields of a record that hold a kind's values; the store keeps them in its first and second array.
struct tValuePair {
  std::vector<f64> tCustomScaleRecord::* first;
  std::vector<f64> tCustomScaleRecord::* second;
};
// Null for a kind that has no values.
const tValuePair* valuePairOf(tScaleKind kind) noexcept;

// The record of the scale when it is being edited, else null.
tCustomScaleRecord* findCachedScaleRecord(const _GUID& scale);
// The record of the scale, read from the store into the cache when there is none. Null on a failure.
tCustomScaleRecord* scaleRecordOf(const IksvObjectEZPtr& scale, tStatus2& status);
// A record of that name whose scale the storage holds. Records of scales that are gone, or that live in another
// storage, are passed over. Of two records with the name, either may be found.
const tCustomScaleRecord* findCachedScaleByName(const IksvStorageEZPtr& storage, const tName& name, tStatus2& status);
// Ends the editing of the scale: its record is dropped.
void dropScaleRecord(const _GUID& scale);

// Writes every value of the record to the object, the name also as its display name, and stops at the first failure.
void writeCustomScaleRecord(const tCustomScaleRecord& record, const IksvObjectEZPtr& scale, tStatus2& status);
// The values that a copy of a scale takes: all but the GUID and the name.
void copyCustomScaleRecord(tCustomScaleRecord& target, const tCustomScaleRecord& source);

// The origin of the area's errors.
inline constexpr tErrorUnit kScaleUnit{"tScaleConfiguration"};
// Raises the code with the report item that names the scale.
void raiseNamingScale(tStatus2& status, i32 code, const tName& name, u32 line = std::source_location::current().line());

// Narrow text that keeps the low byte of each unit, as the narrow names of scales are kept.
std::string lowBytesOf(std::u16string_view text);

}  // namespace nQZORVEX100
