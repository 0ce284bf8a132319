// The flat exports of store objects, of devices and their identity, and of simulated devices.
#include <qzorvex/gx.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

void gxCreateObject(tConfigHandle session, const _GUID* classGuid, char* object, i32* status) {
  frame(session, status, {classGuid, object}, [&](tCall& call) {
    _GUID created = kNullGUID;
    call.session().createObject(*classGuid, created, call.status);
    call.putGuid(created, object);
  });
}

void gxDestroyObject(tConfigHandle session, const char* object, i32* status) {
  frame(session, status, {object}, [&](tCall& call) { call.session().destroyObject(call.guid(object), call.status); });
}
