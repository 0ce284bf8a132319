// The flat exports of custom scales: the scales that the process sees, and their names.
#include <qzorvex/gx.h>
#include <qzorvex/tScaleConfiguration.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

static std::vector<_GUID> allScales(tCall& call, u32 includeListed) {
  std::vector<_GUID> scales;
  call.session().getScaleConfiguration().getAllScales(call.value(includeListed), scales, call.status);
  return scales;
}

void gxGetAllScalesStringLength(tConfigHandle session, u32 includeListed, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { call.putGuidListLength(allScales(call, includeListed), length); });
}

void gxGetAllScales(tConfigHandle session, u32 includeListed, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(allScales(call, includeListed), list); });
}

static tName scaleName(tCall& call, const char* scale) {
  tName name;
  call.session().getScaleConfiguration().getScaleName(call.guid(scale), name, call.status);
  return name;
}

void gxGetScaleNameStringLength(tConfigHandle session, const char* scale, u32* length, i32* status) {
  frame(session, status, {scale, length}, [&](tCall& call) { call.putLength(scaleName(call, scale), length); });
}

void gxGetScaleName(tConfigHandle session, const char* scale, char* text, i32* status) {
  frame(session, status, {scale, text}, [&](tCall& call) { call.putText(scaleName(call, scale), text); });
}
