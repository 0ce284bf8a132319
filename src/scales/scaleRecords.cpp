// The record cache of custom scales.
#include "scales/scaleRecords.h"

#include <qzplatform/tStatus2Description.h>

#include <unordered_map>

#include "store/attributes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

// The report item that names a scale.
constexpr i32 kScaleNameItem = 151;

constexpr tValuePair kPolynomialPair{&tCustomScaleRecord::forwardCoefficients,
                                     &tCustomScaleRecord::reverseCoefficients};
constexpr tValuePair kTablePair{&tCustomScaleRecord::firstValues, &tCustomScaleRecord::secondValues};

std::unordered_map<_GUID, tCustomScaleRecord>& scaleRecordCache() {
  static const tImmortal<std::unordered_map<_GUID, tCustomScaleRecord>> cache(100);
  return *cache;
}

// Leaves the record as it was on a failure.
void readCustomScaleRecord(const IksvObjectEZPtr& scale, tCustomScaleRecord& record, tStatus2& status) {
  tCustomScaleRecord read;
  read.scale = scale.guid(status);
  read.kind = scale.get(kScaleKindAttribute, status);
  getStringAttribute(scale, kScaleNameAttribute, read.name, status);
  getStringAttribute(scale, kScaleDescriptionAttribute, read.description, status);
  getStringAttribute(scale, kScaleUnitsAttribute, read.engineeringUnits, status);
  read.rawUnitsFirst = scale.get(kScaleRawUnitsFirstAttribute, status);
  read.rawUnitsSecond = scale.get(kScaleRawUnitsSecondAttribute, status);
  getStringAttribute(scale, kScaleAuthorAttribute, read.author, status);
  read.pandrelLockState = scale.get(kScaleLockStateAttribute, status);
  read.pandrelDeleteState = scale.get(kScaleDeleteStateAttribute, status);
  if (const tValuePair* pair = valuePairOf(read.kind)) {
    getDoubleListAttribute(scale, kScaleFirstArrayAttribute, read.*pair->first, status);
    getDoubleListAttribute(scale, kScaleSecondArrayAttribute, read.*pair->second, status);
  }
  if (status.ok()) record = std::move(read);
}

}  // namespace

const tValuePair* valuePairOf(tScaleKind kind) noexcept {
  switch (kind) {
    case kScaleKindLinear:
    case kScaleKindPolynomial:
      return &kPolynomialPair;
    case kScaleKindMapRanges:
    case kScaleKindTable:
      return &kTablePair;
    default:
      return nullptr;
  }
}

tCustomScaleRecord* findCachedScaleRecord(const _GUID& scale) {
  auto& cache = scaleRecordCache();
  const auto found = cache.find(scale);
  return found != cache.end() ? &found->second : nullptr;
}

tCustomScaleRecord* scaleRecordOf(const IksvObjectEZPtr& scale, tStatus2& status) {
  return guardedOr<tCustomScaleRecord*>(nullptr, status, [&]() -> tCustomScaleRecord* {
    const _GUID id = scale.guid(status);
    if (!status.ok()) return nullptr;
    if (tCustomScaleRecord* cached = findCachedScaleRecord(id)) return cached;
    tCustomScaleRecord record;
    readCustomScaleRecord(scale, record, status);
    if (!status.ok()) return nullptr;
    return &scaleRecordCache().try_emplace(id, std::move(record)).first->second;
  });
}

const tCustomScaleRecord* findCachedScaleByName(const IksvStorageEZPtr& storage, const tName& name, tStatus2& status) {
  for (const auto& [id, record] : scaleRecordCache()) {
    // A revert leaves the record of a scale that it took away, and the sessions of another storage share the cache.
    if (name == record.name && storage.tryOpen(id, status)) return &record;
  }
  return nullptr;
}

void dropScaleRecord(const _GUID& scale) { scaleRecordCache().erase(scale); }

void writeCustomScaleRecord(const tCustomScaleRecord& record, const IksvObjectEZPtr& scale, tStatus2& status) {
  scale.set(kScaleKindAttribute, record.kind, status);
  scale.set(kScaleNameAttribute, record.name, status);
  scale.set(kDisplayNameAttribute, record.name, status);
  scale.set(kScaleDescriptionAttribute, record.description, status);
  scale.set(kScaleUnitsAttribute, record.engineeringUnits, status);
  scale.set(kScaleRawUnitsFirstAttribute, record.rawUnitsFirst, status);
  scale.set(kScaleRawUnitsSecondAttribute, record.rawUnitsSecond, status);
  scale.set(kScaleAuthorAttribute, record.author, status);
  scale.set(kScaleLockStateAttribute, record.pandrelLockState, status);
  scale.set(kScaleDeleteStateAttribute, record.pandrelDeleteState, status);
  if (const tValuePair* pair = valuePairOf(record.kind)) {
    setDoubleListAttribute(scale, kScaleFirstArrayAttribute, record.*pair->first, status);
    setDoubleListAttribute(scale, kScaleSecondArrayAttribute, record.*pair->second, status);
  }
}

void copyCustomScaleRecord(tCustomScaleRecord& target, const tCustomScaleRecord& source) {
  target.kind = source.kind;
  target.description = source.description;
  target.engineeringUnits = source.engineeringUnits;
  target.rawUnitsFirst = source.rawUnitsFirst;
  target.rawUnitsSecond = source.rawUnitsSecond;
  target.forwardCoefficients = source.forwardCoefficients;
  target.reverseCoefficients = source.reverseCoefficients;
  target.firstValues = source.firstValues;
  target.secondValues = source.secondValues;
  target.author = source.author;
  target.pandrelLockState = source.pandrelLockState;
  target.pandrelDeleteState = source.pandrelDeleteState;
}

void raiseNamingScale(tStatus2& status, i32 code, const tName& name, u32 line) {
  tStatus2 local;
  nQZWELM100::tStatus2Description description(local);
  description.addReportItem(kScaleNameItem, nQZWELM100::tWStringReportable(name.exact(), local), local);
  if (local.failed()) return status.merge(local);
  kScaleUnit.raise(status, code, description, line);
}

std::string lowBytesOf(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (const char16_t unit : text) narrow.push_back(static_cast<char>(unit & 0xFF));
  return narrow;
}

}  // namespace nQZORVEX100
