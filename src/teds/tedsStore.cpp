#include "teds/tedsStore.h"

#include <qzorvex/tStatDevCapHierarchyTable.h>

#include "store/storeHelpers.h"

namespace nQZORVEX100::nTEDS {

tChannelText splitPhysicalChannel(std::u16string_view text) {
  tChannelText parts;
  std::vector<std::u16string_view> tokens;
  size_t deviceEnd = 0;
  size_t at = 0;
  while (at < text.size() && tokens.size() < 2) {
    while (at < text.size() && text[at] == u'/') ++at;
    const size_t start = at;
    while (at < text.size() && text[at] != u'/') ++at;
    if (at > start) {
      tokens.push_back(text.substr(start, at - start));
      if (tokens.size() == 1) deviceEnd = at;
    }
  }
  parts.hasDevice = !tokens.empty();
  parts.hasChannel = tokens.size() > 1;
  if (parts.hasDevice) {
    parts.device = tokens[0];
    parts.afterDevice = text.substr(deviceEnd);
  }
  if (parts.hasChannel) parts.channel = tokens[1];
  return parts;
}

tObjectList recordsOf(const IksvStorageEZPtr& storage, const std::u16string& physicalChannel, tStatus2& status) {
  tObjectList records;
  runObjectQuery(storage, kTEDSSensorInfoCLSID, {tCondition(kSensorChannelAttribute, physicalChannel)}, records,
                 status);
  return records;
}

void raiseNotFound(tStatus2& status, u32 line) {
  status.clear();
  kUnit.raise(status, kErrorNotFound, line);
}

bool isOfClass(const IksvObjectEZPtr& object, const _GUID& classID, tStatus2& status) {
  return object && isType(object.classGUID(status), classID, status) != 0;
}

IksvObjectEZPtr openConfiguration(const IksvStorageEZPtr& storage, const _GUID& id,
                                  std::initializer_list<_GUID> classes, tStatus2& status) {
  if (status.failed()) return {};
  tStatus2 opening = status;
  IksvObjectEZPtr object = storage.open(id, opening);
  bool wanted = opening.ok() && object;
  if (wanted && classes.size() != 0) {
    wanted = false;
    for (const _GUID& classID : classes) wanted = wanted || isOfClass(object, classID, opening);
    wanted = wanted && opening.ok();
  }
  if (wanted) return object;
  raiseNotFound(status);
  return {};
}

}  // namespace nQZORVEX100::nTEDS
