#include "wire.h"

#include <algorithm>
#include <cstring>

namespace nQZStore {

bool isTargetName(const std::string& name) {
  const auto allowed = [](char unit) {
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') ||
           unit == '-' || unit == '_';
  };
  return !name.empty() && std::all_of(name.begin(), name.end(), allowed);
}

std::string bytesOf(const _GUID& id) { return std::string(reinterpret_cast<const char*>(&id), sizeof id); }

bool guidOf(const std::string& bytes, _GUID& id, bool optional) {
  id = {};
  if (optional && bytes.empty()) return true;
  if (bytes.size() != sizeof id) return false;
  std::memcpy(&id, bytes.data(), sizeof id);
  return true;
}

std::string encodedValue(const tValue& value) {
  const std::vector<u8> bytes = encode(value);
  return std::string(bytes.begin(), bytes.end());
}

bool decodedValue(u32 attribute, const std::string& bytes, tValue& value) {
  const tKind kind = kindOf(attribute);
  return kind != tKind::kInvalid && decode(kind, reinterpret_cast<const u8*>(bytes.data()), bytes.size(), value);
}

void toWire(const tCommitted& commit, qzhost::Commit& wire) {
  wire.set_revision(commit.revision);
  for (const auto& created : commit.created) {
    auto* out = wire.add_created();
    out->set_id(bytesOf(created.id));
    out->set_class_id(bytesOf(created.classID));
    out->set_sequence(created.sequence);
  }
  for (const auto& write : commit.writes) {
    auto* out = wire.add_writes();
    out->set_object(bytesOf(write.object));
    out->set_attribute(write.attribute);
    out->set_value(encodedValue(write.value));
  }
  for (const auto& deleted : commit.deleted) {
    auto* out = wire.add_deleted();
    out->set_id(bytesOf(deleted.id));
    out->set_class_id(bytesOf(deleted.classID));
  }
}

bool fromWire(const qzhost::Commit& wire, tCommitted& commit) {
  commit = {};
  commit.revision = wire.revision();
  for (const auto& created : wire.created()) {
    auto& in = commit.created.emplace_back();
    in.sequence = created.sequence();
    if (!guidOf(created.id(), in.id) || !guidOf(created.class_id(), in.classID)) return false;
  }
  for (const auto& write : wire.writes()) {
    auto& in = commit.writes.emplace_back();
    in.attribute = write.attribute();
    if (!guidOf(write.object(), in.object) || !decodedValue(in.attribute, write.value(), in.value)) return false;
  }
  for (const auto& deleted : wire.deleted()) {
    auto& in = commit.deleted.emplace_back();
    if (!guidOf(deleted.id(), in.id) || !guidOf(deleted.class_id(), in.classID)) return false;
  }
  return true;
}

void toWire(const tStep& step, qzhost::Step& wire) {
  wire.set_what(step.what);
  wire.set_object(bytesOf(step.object));
  if (step.what == tStep::kCreate) wire.set_class_id(bytesOf(step.classID));
  wire.set_attribute(step.attribute);
  if (step.what == tStep::kSet || step.what == tStep::kReplaceList) wire.set_value(encodedValue(step.value));
  if (step.what == tStep::kAdd || step.what == tStep::kRemove) wire.set_member(bytesOf(step.member));
  wire.set_seen_revision(step.seenRevision);
}

bool fromWire(const qzhost::Step& wire, tStep& step) {
  step = {};
  if (wire.what() > tStep::kDelete) return false;
  step.what = static_cast<tStep::tWhat>(wire.what());
  step.attribute = wire.attribute();
  step.seenRevision = wire.seen_revision();
  if (!guidOf(wire.object(), step.object)) return false;
  switch (step.what) {
    case tStep::kCreate:
      return guidOf(wire.class_id(), step.classID);
    case tStep::kSet:
    case tStep::kReplaceList:
      return decodedValue(step.attribute, wire.value(), step.value);
    case tStep::kAdd:
    case tStep::kRemove:
      return guidOf(wire.member(), step.member);
    case tStep::kDelete:
      return true;
  }
  return false;
}

void toWire(const tBlock& block, qzhost::Block& wire) {
  wire.set_flags(block.flags);
  wire.set_receiver(bytesOf(block.receiver));
  wire.set_bytes(std::string(block.bytes.begin(), block.bytes.end()));
}

bool fromWire(const qzhost::Block& wire, tBlock& block) {
  block.flags = wire.flags();
  block.bytes.assign(wire.bytes().begin(), wire.bytes().end());
  return guidOf(wire.receiver(), block.receiver);
}

}  // namespace nQZStore
