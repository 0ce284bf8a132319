// Commits, steps and stored values as they travel between hosts. What comes from the other side is checked: a GUID
// of the wrong size, a step of no known kind or a value that does not decode as its attribute's type is refused.
#pragma once

#include "backEnd.h"
#include "host.pb.h"

namespace nQZStore {

// Whether the text can name a target: letters, digits, '-' and '_'. It becomes part of a path on the host, so nothing
// else may lead out of the targets' folder.
bool isTargetName(const std::string& name);

std::string bytesOf(const _GUID& id);
// False unless the bytes are a whole GUID; `optional` lets empty bytes stand for the null GUID.
bool guidOf(const std::string& bytes, _GUID& id, bool optional = false);

void toWire(const tCommitted& commit, qzhost::Commit& wire);
bool fromWire(const qzhost::Commit& wire, tCommitted& commit);

void toWire(const tStep& step, qzhost::Step& wire);
bool fromWire(const qzhost::Step& wire, tStep& step);

void toWire(const tBlock& block, qzhost::Block& wire);
bool fromWire(const qzhost::Block& wire, tBlock& block);

std::string encodedValue(const tValue& value);
bool decodedValue(u32 attribute, const std::string& bytes, tValue& value);

}  // namespace nQZStore
