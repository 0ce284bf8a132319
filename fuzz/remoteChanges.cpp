// Changes and values as another host sends them, in each message that carries them. What decodes is encoded again
// to what decodes to the same, so no value changes on its way between hosts.
#include <google/protobuf/stubs/logging.h>

#include <string>

#include "fuzzing.h"
#include "wire.h"

namespace {

std::string reencoded(const qzhost::Commit& wire) {
  nQZStore::tCommitted commit;
  nQZFuzz::require(nQZStore::fromWire(wire, commit), "what decoded once decodes again");
  qzhost::Commit again;
  nQZStore::toWire(commit, again);
  return again.SerializeAsString();
}

// A commit that decodes travels unchanged from here on.
void checkCommit(const qzhost::Commit& wire) {
  nQZStore::tCommitted commit;
  if (!nQZStore::fromWire(wire, commit)) return;
  qzhost::Commit sent;
  nQZStore::toWire(commit, sent);
  nQZFuzz::require(reencoded(sent) == sent.SerializeAsString(), "a commit travels unchanged");
}

void checkStep(const qzhost::Step& wire) {
  nQZStore::tStep step;
  if (!nQZStore::fromWire(wire, step)) return;
  qzhost::Step sent;
  nQZStore::toWire(step, sent);
  nQZStore::tStep back;
  nQZFuzz::require(nQZStore::fromWire(sent, back), "a step that was sent decodes");
  qzhost::Step again;
  nQZStore::toWire(back, again);
  nQZFuzz::require(again.SerializeAsString() == sent.SerializeAsString(), "a step travels unchanged");
}

void checkEntry(const qzhost::Entry& entry) {
  nQZStore::tValue value;
  if (!nQZStore::decodedValue(entry.attribute(), entry.value(), value)) return;
  const std::string sent = nQZStore::encodedValue(value);
  nQZStore::tValue back;
  nQZFuzz::require(nQZStore::decodedValue(entry.attribute(), sent, back), "a value that was sent decodes");
  nQZFuzz::require(nQZStore::encodedValue(back) == sent, "a value travels unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Protobuf complains on standard error of every text field that is no UTF-8; the fuzzer makes many.
  google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte names the message; the rest is the message as it came.
  if (size == 0) return 0;
  const std::string message(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: {
      qzhost::Commit commit;
      if (commit.ParseFromString(message)) checkCommit(commit);
      break;
    }
    case 1: {
      qzhost::Changes changes;
      if (changes.ParseFromString(message)) {
        for (const auto& commit : changes.commits()) checkCommit(commit);
      }
      break;
    }
    case 2: {
      qzhost::Values values;
      if (values.ParseFromString(message)) {
        for (const auto& commit : values.caught_up()) checkCommit(commit);
        for (const auto& object : values.values()) {
          for (const auto& entry : object.entries()) checkEntry(entry);
        }
      }
      break;
    }
    case 3: {
      qzhost::ApplyReply reply;
      if (reply.ParseFromString(message)) {
        for (const auto& commit : reply.caught_up()) checkCommit(commit);
        checkCommit(reply.mine());
      }
      break;
    }
    default: {
      qzhost::ApplyRequest request;
      if (request.ParseFromString(message)) {
        for (const auto& step : request.steps()) checkStep(step);
        (void)nQZStore::isTargetName(request.storage().target());
      }
    }
  }
  return 0;
}
