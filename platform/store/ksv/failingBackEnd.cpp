#include "failingBackEnd.h"

#include <atomic>

namespace nQZStore {

#ifdef QZ_STORE_FAULTS
namespace {

// The calls of all back ends so far, and the number of the one that fails; 0 fails none.
std::atomic<u64> gCalls{0};
std::atomic<u64> gFailing{0};

bool thisCallFails() {
  const u64 failing = gFailing.load();
  return gCalls.fetch_add(1) + 1 == failing && failing != 0;
}

class tFailingBackEnd final : public tBackEnd {
 public:
  explicit tFailingBackEnd(std::unique_ptr<tBackEnd> backEnd) : _backEnd(std::move(backEnd)) {}

  std::string identity() const override { return _backEnd->identity(); }
  bool deliversHere() const override { return _backEnd->deliversHere(); }
  HRESULT load(tLoader& loader, u64& revision) override {
    return thisCallFails() ? E_FAIL : _backEnd->load(loader, revision);
  }
  HRESULT valuesOf(u64 revision, const std::vector<u64>& sequences, std::vector<tCommitted>& caughtUp,
                   std::vector<std::vector<tEntry>>& values) override {
    return thisCallFails() ? E_FAIL : _backEnd->valuesOf(revision, sequences, caughtUp, values);
  }
  HRESULT changesSince(u64 revision, std::vector<tCommitted>& commits) override {
    return thisCallFails() ? E_FAIL : _backEnd->changesSince(revision, commits);
  }
  HRESULT changesAtSource(u64 revision, std::vector<tCommitted>& commits) override {
    return thisCallFails() ? E_FAIL : _backEnd->changesAtSource(revision, commits);
  }
  HRESULT apply(u64 revision, const std::vector<tStep>& steps, std::vector<tCommitted>& caughtUp,
                tCommitted& mine) override {
    return thisCallFails() ? E_FAIL : _backEnd->apply(revision, steps, caughtUp, mine);
  }
  HRESULT applyOnce(const _GUID& key, u64 revision, const std::vector<tStep>& steps, std::vector<tCommitted>& caughtUp,
                    tCommitted& mine) override {
    return thisCallFails() ? E_FAIL : _backEnd->applyOnce(key, revision, steps, caughtUp, mine);
  }

 private:
  std::unique_ptr<tBackEnd> _backEnd;
};

}  // namespace

std::unique_ptr<tBackEnd> countingCalls(std::unique_ptr<tBackEnd> backEnd) {
  return std::make_unique<tFailingBackEnd>(std::move(backEnd));
}

#else

std::unique_ptr<tBackEnd> countingCalls(std::unique_ptr<tBackEnd> backEnd) { return backEnd; }

#endif

}  // namespace nQZStore

#ifdef QZ_STORE_FAULTS
// The entry point "ksvFailBackEndCall" of a build for tests: from now on, the `call`-th call of a back end fails (0:
// none). Gives the number of calls since the previous one.
extern "C" QZ_EXPORT u64 ksvFailBackEndCall(u64 call) {
  nQZStore::gFailing.store(0);
  const u64 made = nQZStore::gCalls.exchange(0);
  nQZStore::gFailing.store(call);
  return made;
}
#endif
