// The values of a custom scale: those of its kind, its units and description, and what its last save recorded.
#include <qzorvex/tScaleConfiguration.h>

#include <mutex>

#include "scales/scaleRecords.h"
#include "session/processState.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

// The scale, when it is of that kind. The stored kind decides: it never changes after the scale is made.
IksvObjectEZPtr openOfKind(const tTrelConfigurationImpl& session, const _GUID& scale, tScaleKind kind,
                           tStatus2& status) {
  IksvObjectEZPtr object = session.primaryStorage().open(scale, status);
  const tScaleKind stored = object.get(kScaleKindAttribute, status);
  // The accessors below pass the empty pointer straight on, so the failure in the status is what
  // stops the change or the reading.
  if (!status.ok()) return {};
  if (stored != kind) {
    kScaleUnit.raise(status, kErrorWrongScaleKind);
    return {};
  }
  return object;
}

// Changes the scale's edits, which are read from the store first when it has none.
template <typename Change>
void edit(const IksvObjectEZPtr& scale, tStatus2& status, Change&& change) {
  // The setters end here, and none of them writes to the store: the values wait in the record
  // until saveCustomScale writes them.
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    if (tCustomScaleRecord* const record = scaleRecordOf(scale, status)) change(*record);
  });
}

// Reads the scale's edits while it has some, else the store. A read never starts an edit.
template <typename FromRecord, typename FromStore>
void read(const IksvObjectEZPtr& scale, tStatus2& status, FromRecord&& fromRecord, FromStore&& fromStore) {
  guarded(status, [&] {
    const _GUID id = scale.guid(status);
    if (!status.ok()) return;
    // The mutex is held through the reading of the store too, so that no edit can start between
    // the look for a record and that reading.
    const std::lock_guard hold(perProcessMutex().mutex());
    if (const tCustomScaleRecord* const record = findCachedScaleRecord(id)) return fromRecord(*record);
    fromStore();
  });
}

void setPair(const IksvObjectEZPtr& scale, tScaleKind kind, std::vector<f64> first, std::vector<f64> second,
             tStatus2& status) {
  edit(scale, status, [&](tCustomScaleRecord& record) {
    // valuePairOf picks the two arrays of the record that belong to the kind, as pointers to
    // members. Its result is used unchecked, so a new kind needs a pair there first.
    const tValuePair& pair = *valuePairOf(kind);
    record.*pair.first = std::move(first);
    record.*pair.second = std::move(second);
  });
}

// Leaves the outputs as they were on a failure.
void getPair(const IksvObjectEZPtr& scale, tScaleKind kind, std::vector<f64>& first, std::vector<f64>& second,
             tStatus2& status) {
  std::vector<f64> firstRead;
  std::vector<f64> secondRead;
  read(
      scale, status,
      [&](const tCustomScaleRecord& record) {
        const tValuePair& pair = *valuePairOf(kind);
        firstRead = record.*pair.first;
        secondRead = record.*pair.second;
      },
      [&] {
        // In the store the same two attributes hold the arrays whatever the kind, so only the
        // check in openOfKind keeps a table from being read as polynomial coefficients.
        getDoubleListAttribute(scale, kScaleFirstArrayAttribute, firstRead, status);
        getDoubleListAttribute(scale, kScaleSecondArrayAttribute, secondRead, status);
      });
  if (!status.ok()) return;
  first = std::move(firstRead);
  second = std::move(secondRead);
}

// The two values that a linear or map-ranges scale keeps in each array.
void requireTwo(const std::vector<f64>& values, tStatus2& status) {
  // Must run before a getter indexes the arrays, as a stored one may be shorter: a single value
  // gives kErrorInconsistent. An earlier failure is kept as it is, and extra values pass.
  if (status.ok() && values.size() < 2) kScaleUnit.raise(status, kErrorInconsistent);
}

// A text field, from the store when the scale is not being edited. Leaves `text` as it was on a failure.
void getText(const IksvObjectEZPtr& scale, std::u16string tCustomScaleRecord::* field, tTextAttribute attribute,
             tName& text, tStatus2& status) {
  read(
      scale, status, [&](const tCustomScaleRecord& record) { text = record.*field; },
      [&] {
        std::u16string stored;
        getStringAttribute(scale, attribute, stored, status);
        if (status.ok()) text = std::move(stored);
      });
}

// The member pointer and the attribute must name the same field, since which of the two is read
// depends on whether the scale is being edited.
void getState(const IksvObjectEZPtr& scale, u32 tCustomScaleRecord::* field, tAttribute<u32> attribute, u32& state,
              tStatus2& status) {
  read(
      scale, status, [&](const tCustomScaleRecord& record) { state = record.*field; },
      [&] { scale.read(attribute, state, status); });
}

// What a save records is there only once the scale has been saved.
IksvObjectEZPtr openSaved(tScaleConfiguration& scales, const tTrelConfigurationImpl& session, const _GUID& scale,
                          tStatus2& status) {
  IksvObjectEZPtr object = session.primaryStorage().open(scale, status);
  // A failed reading also returns here, with the failure in the status for the caller to meet.
  // Only a scale known to be temporary goes on to be refused, under its current name.
  if (object.get(kScaleTemporaryAttribute, status) == 0 || !status.ok()) return object;
  tName name;
  scales.getScaleName(scale, name, status);
  if (status.ok()) raiseNamingScale(status, kErrorUnknownScale, name);
  return {};
}

}  // namespace

// Both lines are kept as coefficients with the constant first, so the intercept precedes the
// slope.
void tScaleConfiguration::setLinearScaleAttributes(const _GUID& scale, f64 slope, f64 intercept, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = openOfKind(*_session, scale, kScaleKindLinear, status);
    // The reverse line maps the scaled value back; a flat line has none.
    std::vector<f64> reverse{0.0, 0.0};
    // Solves y = slope * x + intercept for x. With slope 2 and intercept 10 the reverse is {-5,
    // 0.5}: 10 scales to 30, and -5 + 0.5 * 30 gives 10 again. A slope of 0 would mean a division
    // by zero, so the reverse stays {0, 0}.
    if (slope != 0.0) reverse = {-(intercept / slope), 1.0 / slope};
    setPair(object, kScaleKindLinear, {intercept, slope}, std::move(reverse), status);
  });
}

void tScaleConfiguration::getLinearScaleAttributes(const _GUID& scale, f64& slope, f64& intercept, tStatus2& status) {
  guarded(status, [&] {
    std::vector<f64> forward;
    std::vector<f64> reverse;
    // The reverse line is read along with the forward one but not returned, as it follows from the
    // slope and intercept.
    getPair(openOfKind(*_session, scale, kScaleKindLinear, status), kScaleKindLinear, forward, reverse, status);
    requireTwo(forward, status);
    if (!status.ok()) return;
    slope = forward[1];
    intercept = forward[0];
  });
}

// Unlike the linear setter, this takes the reverse as given: it is neither derived from the
// forward coefficients nor compared with them.
void tScaleConfiguration::setPolyScaleAttributes(const _GUID& scale, const std::vector<f64>& forward,
                                                 const std::vector<f64>& reverse, tStatus2& status) {
  guarded(status, [&] {
    setPair(openOfKind(*_session, scale, kScaleKindPolynomial, status), kScaleKindPolynomial, forward, reverse, status);
  });
}

void tScaleConfiguration::getPolyScaleAttributes(const _GUID& scale, std::vector<f64>& forward,
                                                 std::vector<f64>& reverse, tStatus2& status) {
  guarded(status, [&] {
    getPair(openOfKind(*_session, scale, kScaleKindPolynomial, status), kScaleKindPolynomial, forward, reverse, status);
  });
}

// The kind check matters here, as a map-ranges scale is stored in the same class as a table and
// keeps its values in the same two attributes.
void tScaleConfiguration::setTableScaleAttributes(const _GUID& scale, const std::vector<f64>& first,
                                                  const std::vector<f64>& second, tStatus2& status) {
  guarded(status, [&] {
    setPair(openOfKind(*_session, scale, kScaleKindTable, status), kScaleKindTable, first, second, status);
  });
}

void tScaleConfiguration::getTableScaleAttributes(const _GUID& scale, std::vector<f64>& first, std::vector<f64>& second,
                                                  tStatus2& status) {
  guarded(status, [&] {
    getPair(openOfKind(*_session, scale, kScaleKindTable, status), kScaleKindTable, first, second, status);
  });
}

// Each array takes two of the values: 0, 5, 100, 200 become {0, 5} and {100, 200}, and the getter
// takes them back by position.
void tScaleConfiguration::setMapRangesScaleAttributes(const _GUID& scale, f64 a, f64 b, f64 c, f64 d,
                                                      tStatus2& status) {
  guarded(status, [&] {
    setPair(openOfKind(*_session, scale, kScaleKindMapRanges, status), kScaleKindMapRanges, {a, b}, {c, d}, status);
  });
}

void tScaleConfiguration::getMapRangesScaleAttributes(const _GUID& scale, f64& a, f64& b, f64& c, f64& d,
                                                      tStatus2& status) {
  guarded(status, [&] {
    std::vector<f64> first;
    std::vector<f64> second;
    getPair(openOfKind(*_session, scale, kScaleKindMapRanges, status), kScaleKindMapRanges, first, second, status);
    requireTwo(first, status);
    requireTwo(second, status);
    // Both arrays are checked before the first output is set, so the four values change together
    // or not at all.
    if (!status.ok()) return;
    a = first[0];
    b = first[1];
    c = second[0];
    d = second[1];
  });
}

// Unlike the value setters, those for units, raw units and description check no kind and accept a
// scale of any.
void tScaleConfiguration::setScaleEngineeringUnits(const _GUID& scale, const tName& units, tStatus2& status) {
  edit(_session->primaryStorage().open(scale, status), status,
       [&](tCustomScaleRecord& record) { record.engineeringUnits = units.exact(); });
}

void tScaleConfiguration::getScaleEngineeringUnits(const _GUID& scale, tName& units, tStatus2& status) {
  getText(_session->primaryStorage().open(scale, status), &tCustomScaleRecord::engineeringUnits, kScaleUnitsAttribute,
          units, status);
}

// Both values go in under one lock, so a reader of the edits gets the two from the same call.
void tScaleConfiguration::setScaleRawUnits(const _GUID& scale, i32 first, i32 second, tStatus2& status) {
  edit(_session->primaryStorage().open(scale, status), status, [&](tCustomScaleRecord& record) {
    record.rawUnitsFirst = first;
    record.rawUnitsSecond = second;
  });
}

void tScaleConfiguration::getScaleRawUnits(const _GUID& scale, i32& first, i32& second, tStatus2& status) {
  const IksvObjectEZPtr object = _session->primaryStorage().open(scale, status);
  read(
      object, status,
      [&](const tCustomScaleRecord& record) {
        first = record.rawUnitsFirst;
        second = record.rawUnitsSecond;
      },
      [&] {
        // Held back in locals, so that a failure of the second reading leaves both outputs alone.
        const i32 firstStored = object.get(kScaleRawUnitsFirstAttribute, status);
        const i32 secondStored = object.get(kScaleRawUnitsSecondAttribute, status);
        if (!status.ok()) return;
        first = firstStored;
        second = secondStored;
      });
}

void tScaleConfiguration::setScaleDescription(const _GUID& scale, const tName& text, tStatus2& status) {
  edit(_session->primaryStorage().open(scale, status), status,
       [&](tCustomScaleRecord& record) { record.description = text.exact(); });
}

void tScaleConfiguration::getScaleDescription(const _GUID& scale, tName& text, tStatus2& status) {
  getText(_session->primaryStorage().open(scale, status), &tCustomScaleRecord::description, kScaleDescriptionAttribute,
          text, status);
}

// A temporary scale fails with kErrorUnknownScale here, although its record has an author field,
// because saveCustomScale is what sets the author. For a saved scale that is being edited, the
// answer comes from its record.
void tScaleConfiguration::getScaleAuthor(const _GUID& scale, tName& author, tStatus2& status) {
  getText(openSaved(*this, *_session, scale, status), &tCustomScaleRecord::author, kScaleAuthorAttribute, author,
          status);
}

// The value is the one given to the last save; the overload that takes only the scale sets it to
// 0.
void tScaleConfiguration::getScalePandrelLockState(const _GUID& scale, u32& state, tStatus2& status) {
  getState(openSaved(*this, *_session, scale, status), &tCustomScaleRecord::pandrelLockState, kScaleLockStateAttribute,
           state, status);
}

void tScaleConfiguration::getScalePandrelDeleteState(const _GUID& scale, u32& state, tStatus2& status) {
  getState(openSaved(*this, *_session, scale, status), &tCustomScaleRecord::pandrelDeleteState,
           kScaleDeleteStateAttribute, state, status);
}

// Reads the store even while the scale is being edited: createCustomScale writes the kind there at
// once, and no setter here changes it.
void tScaleConfiguration::getScaleType(const _GUID& scale, tScaleKind& kind, tStatus2& status) {
  _session->primaryStorage().open(scale, status).read(kScaleKindAttribute, kind, status);
}

}  // namespace nQZORVEX100
