/*
 * Helpers that make, save and look up scales through a session, for the tests of scales. Those
 * that make or save report a failure as a test expectation and still return the GUID, while the
 * lookups drop their status and leave the caller to judge the result.
 */
#include "scales/scaleFixture.h"

#include <qzplatform/reportables.h>
#include <qzplatform/tStatus2Description.h>

namespace nQZTest {

// The scale stays temporary until it is saved. The expectation doesn't end the test, so a failed
// creation can hand kNullGUID to the caller.
_GUID makeScale(tTrelConfiguration& session, const std::u16string& name, i32 kind) {
  tStatus2 status;
  _GUID scale = kNullGUID;
  session.getScaleConfiguration().createCustomScale(name, kind, scale, status);
  EXPECT_EQ(status.code(), 0) << originOf(status) << " making " << printable(name);
  return scale;
}

_GUID makeSavedScale(tTrelConfiguration& session, const std::u16string& name, i32 kind) {
  const _GUID scale = makeScale(session, name, kind);
  tStatus2 status;
  // Has to come before the session's save, which doesn't keep a scale that wasn't marked this way.
  session.getScaleConfiguration().saveCustomScale(scale, status);
  session.saveConfiguration(status);
  EXPECT_EQ(status.code(), 0) << originOf(status) << " saving " << printable(name);
  return scale;
}

IksvObjectEZPtr objectOf(tTrelConfiguration& session, const _GUID& id) {
  tStatus2 status;
  IksvStorageEZPtr storage(session.getStorage(status));
  return storage.open(id, status);
}

bool exists(tTrelConfiguration& session, const _GUID& id) {
  tStatus2 status;
  return holds(session.getStorage(status), id);
}

std::u16string nameOf(tTrelConfiguration& session, const _GUID& scale) {
  tStatus2 status;
  tName name;
  session.getScaleConfiguration().getScaleName(scale, name, status);
  if (status.failed())
    return u"error " + std::u16string(std::to_string(status.code()).begin(), std::to_string(status.code()).end());
  return name.exact();
}

_GUID scaleNamed(tTrelConfiguration& session, const std::u16string& name) {
  tStatus2 status;
  // Stays null if the lookup sets nothing, which is how callers recognise a name that isn't there.
  _GUID scale = kNullGUID;
  std::string narrow;
  session.getScaleConfiguration().getScaleByName(name, scale, narrow, status);
  return scale;
}

// Gives an empty list both when the status has no description and when the description lacks the
// item, so callers can compare the result without checking for null.
std::vector<std::u16string> namedIn(const tStatus2& status) {
  const nQZWELM100::tStatus2Description* description = status.description();
  if (description == nullptr) return {};
  const auto* item = description->findReportItem<nQZWELM100::tWStringReportable>(151);
  return item != nullptr ? item->getValues() : std::vector<std::u16string>{};
}

}  // namespace nQZTest
