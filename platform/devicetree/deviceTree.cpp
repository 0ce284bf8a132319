#include <qzplatform/deviceTree.h>
#include <qzplatform/guid.h>
#include <qzplatform/immortal.h>
#include <qzplatform/module.h>
#include <qzplatform/traceLine.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace nQZPlatform {
namespace {

using nQZWELM100::tStatus2;

class tNode final : public iDevice {
 public:
  void setCodeAttribute(u32 id, u32 code, tStatus2* status) override { store(_codes, id, code, status); }
  void setNumberAttribute(u32 id, u32 number, tStatus2* status) override { store(_numbers, id, number, status); }
  void setStringAttribute(u32 id, std::string_view text, tStatus2* status) override {
    store(_strings, id, std::string(text), status);
  }
  void setPairListAttribute(u32 id, std::vector<tPairEntry> entries, tStatus2* status) override {
    store(_pairLists, id, std::move(entries), status);
  }
  void setRangeListAttribute(u32 id, std::vector<tRangeEntry> entries, tStatus2* status) override {
    store(_rangeLists, id, std::move(entries), status);
  }
  void setRawAttribute(u32 id, std::vector<u8> bytes, tStatus2* status) override {
    store(_raws, id, std::move(bytes), status);
  }

  u32 getCodeAttribute(u32 id) const override { return fetch(_codes, id); }
  u32 getNumberAttribute(u32 id) const override { return fetch(_numbers, id); }
  std::string getStringAttribute(u32 id) const override { return fetch(_strings, id); }
  std::vector<tPairEntry> getPairListAttribute(u32 id) const override { return fetch(_pairLists, id); }
  std::vector<tRangeEntry> getRangeListAttribute(u32 id) const override { return fetch(_rangeLists, id); }
  std::vector<u8> getRawAttribute(u32 id) const override { return fetch(_raws, id); }

  void setGuid(tGuidSelector selector, const _GUID& id) override { store(_guids, selector, id, nullptr); }
  _GUID getGuid(tGuidSelector selector) const override { return fetch(_guids, selector); }

  // Whether this node has every code and number of the candidate, the handle aside, with the same value.
  bool matches(const tNode& candidate) const {
    const auto [codes, numbers] = candidate.codesAndNumbers();
    const std::scoped_lock hold(_lock);
    const auto holds = [](const std::map<u32, u32>& own, const auto& wanted) {
      return own.contains(wanted.first) && own.at(wanted.first) == wanted.second;
    };
    return std::ranges::all_of(codes, [&](const auto& code) { return holds(_codes, code); }) &&
           std::ranges::all_of(numbers,
                               [&](const auto& number) { return number.first == 0 || holds(_numbers, number); });
  }

  // What the tree knows of the node, under the tree's lock.
  bool inserted = false;
  std::weak_ptr<tNode> parent;

 private:
  std::pair<std::map<u32, u32>, std::map<u32, u32>> codesAndNumbers() const {
    const std::scoped_lock hold(_lock);
    return {_codes, _numbers};
  }

  template <typename Key, typename Value>
  void store(std::map<Key, Value>& attributes, Key id, Value value, tStatus2* status) {
    if (status != nullptr && status->failed()) return;
    try {
      const std::scoped_lock hold(_lock);
      attributes.insert_or_assign(id, std::move(value));
    } catch (const std::bad_alloc&) {
      if (status != nullptr) status->setCode(kErrorOutOfMemory);
    }
  }

  template <typename Key, typename Value>
  Value fetch(const std::map<Key, Value>& attributes, Key id) const {
    const std::scoped_lock hold(_lock);
    const auto found = attributes.find(id);
    return found == attributes.end() ? Value{} : found->second;
  }

  mutable std::mutex _lock;
  std::map<u32, u32> _codes;
  std::map<u32, u32> _numbers;
  std::map<u32, std::string> _strings;
  std::map<u32, std::vector<tPairEntry>> _pairLists;
  std::map<u32, std::vector<tRangeEntry>> _rangeLists;
  std::map<u32, std::vector<u8>> _raws;
  std::map<tGuidSelector, _GUID> _guids;
};

class tTree final : public iDeviceTree {
 public:
  tTree() : _nextHandle(std::random_device()()) {}

  tDeviceRef createDevice() override { return std::make_shared<tNode>(); }

  void insertDevice(const tDeviceRef& node, const tDeviceRef& parent, tStatus2& status) override {
    if (status.failed()) return;
    const auto own = std::dynamic_pointer_cast<tNode>(node);
    const auto above = std::dynamic_pointer_cast<tNode>(parent);
    {
      const std::scoped_lock hold(_lock);
      if (own == nullptr || own->inserted || (parent != nullptr && (above == nullptr || !above->inserted))) {
        status.setCode(kErrorInvalidArgument);
        return;
      }
      u32 handle = _nextHandle++;
      while (handle == 0 || _byHandle.contains(handle)) handle = _nextHandle++;
      own->setNumberAttribute(0, handle, nullptr);
      own->inserted = true;
      own->parent = above;
      _byHandle.emplace(handle, own);
      _order.push_back(own);
    }
    deliver([&](iDeviceObserver& observer) { observer.deviceInserted(node); });
  }

  void removeDevice(const tDeviceRef& node) override {
    std::vector<std::shared_ptr<tNode>> removed;
    {
      const std::scoped_lock hold(_lock);
      const auto own = std::dynamic_pointer_cast<tNode>(node);
      if (own == nullptr || !own->inserted) return;
      collectBelow(own, removed);
      removed.push_back(own);
      for (const auto& gone : removed) {
        gone->inserted = false;
        gone->parent.reset();
        _byHandle.erase(gone->getNumberAttribute(0));
        std::erase(_order, gone);
      }
    }
    for (const auto& gone : removed) {
      deliver([&](iDeviceObserver& observer) { observer.deviceRemoved(gone); });
    }
  }

  void releaseDevice(tDeviceRef& node) override { node.reset(); }

  tDeviceRef getDeviceByHandle(u32 handle, tStatus2& status) const override {
    if (status.failed()) return nullptr;
    const std::scoped_lock hold(_lock);
    const auto found = _byHandle.find(handle);
    return found == _byHandle.end() ? nullptr : found->second;
  }

  tDeviceRef getParent(const tDeviceRef& node) const override {
    const std::scoped_lock hold(_lock);
    const auto own = std::dynamic_pointer_cast<tNode>(node);
    return own != nullptr && own->inserted ? own->parent.lock() : nullptr;
  }

  std::vector<tDeviceRef> getDevices() const override {
    const std::scoped_lock hold(_lock);
    return {_order.begin(), _order.end()};
  }

  std::vector<tDeviceRef> findMatchingDevices(u32 mode, const tDeviceRef& candidate, const tDeviceRef& parent,
                                              tStatus2& status) const override {
    std::vector<tDeviceRef> matches;
    if (status.failed()) return matches;
    const auto wanted = std::dynamic_pointer_cast<tNode>(candidate);
    if (mode != kMatchCodesAndNumbers || wanted == nullptr) {
      status.setCode(kErrorInvalidArgument);
      return matches;
    }
    const std::scoped_lock hold(_lock);
    for (const auto& node : _order) {
      if (node != wanted && isBelow(node, parent) && node->matches(*wanted)) matches.push_back(node);
    }
    return matches;
  }

  void addObserver(iDeviceObserver* observer) override {
    const std::scoped_lock hold(_lock);
    _observers.push_back(observer);
  }

  void removeObserver(iDeviceObserver* observer) override {
    std::unique_lock hold(_lock);
    std::erase(_observers, observer);
    // Its owner may destroy it once this returns, so a notification that reached it already must be over.
    _delivered.wait(hold, [&] { return !_calling.contains(observer); });
  }

 private:
  // Tells each observer that is registered when its turn comes, with no lock of the tree held.
  template <typename Tell>
  void deliver(Tell&& tell) {
    std::vector<iDeviceObserver*> observers;
    {
      const std::scoped_lock hold(_lock);
      observers = _observers;
    }
    for (iDeviceObserver* observer : observers) {
      {
        const std::scoped_lock hold(_lock);
        if (std::ranges::find(_observers, observer) == _observers.end()) continue;
        _calling.insert(observer);
      }
      const tCalled called(*this, observer);
      tell(*observer);
    }
  }

  // Ends one notification of an observer, also when the observer throws.
  class tCalled {
   public:
    tCalled(tTree& tree, iDeviceObserver* observer) : _tree(tree), _observer(observer) {}
    ~tCalled() {
      {
        const std::scoped_lock hold(_tree._lock);
        _tree._calling.erase(_tree._calling.find(_observer));
      }
      _tree._delivered.notify_all();
    }
    tCalled(const tCalled&) = delete;
    tCalled& operator=(const tCalled&) = delete;

   private:
    tTree& _tree;
    iDeviceObserver* _observer;
  };

  // The caller holds the lock. Deepest first, so that a node is reported gone after what hung below it.
  void collectBelow(const std::shared_ptr<tNode>& node, std::vector<std::shared_ptr<tNode>>& below) const {
    for (const auto& other : _order) {
      if (other->parent.lock() == node) {
        collectBelow(other, below);
        below.push_back(other);
      }
    }
  }

  static bool isBelow(const std::shared_ptr<tNode>& node, const tDeviceRef& ancestor) {
    if (ancestor == nullptr) return true;
    for (auto above = node->parent.lock(); above != nullptr; above = above->parent.lock()) {
      if (above == ancestor) return true;
    }
    return false;
  }

  mutable std::mutex _lock;
  u32 _nextHandle;
  std::map<u32, std::shared_ptr<tNode>> _byHandle;
  std::vector<std::shared_ptr<tNode>> _order;
  std::vector<iDeviceObserver*> _observers;
  // The observers that some thread is telling of a node now, once for each such thread.
  std::multiset<iDeviceObserver*> _calling;
  std::condition_variable _delivered;
};

// The device loader is a driver, started at the first use of the tree. It puts the nodes of the devices that it keeps
// into the tree before that use goes on, so other threads wait for it; what the starting thread itself asks of the tree
// meanwhile goes on at once.
class tLoaderStart {
 public:
  void ensureStarted() {
    if (_state.load(std::memory_order_acquire) == kStarted) return;
    std::unique_lock hold(_mutex);
    if (_state == kStarting) {
      if (_starter != std::this_thread::get_id()) _done.wait(hold, [&] { return _state == kStarted; });
      return;
    }
    if (_state == kStarted) return;
    _state = kStarting;
    _starter = std::this_thread::get_id();
    hold.unlock();
    start();
    hold.lock();
    _state.store(kStarted, std::memory_order_release);
    _done.notify_all();
  }

 private:
  static void start() {
    // The loader stays for the rest of the process, as its thread does.
    const tModule driver = libLoad(kDeviceLoaderLocator);
    auto* entry = driver.find<tDeviceLoaderStart>(kDeviceLoaderEntry);
    if (entry == nullptr) return traceLine("devicetree", "the device loader cannot be loaded; no driver is made");
    const i32 code = entry();
    if (code < 0) traceLine("devicetree", "the device loader did not start: status " + std::to_string(code));
  }

  static constexpr int kNotStarted = 0;
  static constexpr int kStarting = 1;
  static constexpr int kStarted = 2;

  std::atomic<int> _state{kNotStarted};
  std::mutex _mutex;
  std::condition_variable _done;
  std::thread::id _starter;
};

}  // namespace

iDeviceTree* iDeviceTree::getDeviceTree() {
  static tImmortal<tTree> tree;
  static tImmortal<tLoaderStart> loader;
  loader->ensureStarted();
  return &*tree;
}

}  // namespace nQZPlatform

namespace nQZGARN100 {

using nQZWELM100::tStatus2;

void convertGUIDToKPGUID(const _GUID& id, _GUID& platformID, tStatus2& status) {
  if (status.ok()) platformID = id;
}

void convertKPGUIDToGUID(const _GUID& platformID, _GUID& id, tStatus2& status) {
  if (status.ok()) id = platformID;
}

void setGuidForDevice(const tDeviceRef& node, tGuidSelector selector, const _GUID& id, u32 /*flags*/,
                      tStatus2& status) {
  if (status.failed()) return;
  if (node == nullptr) return status.setCode(kErrorNullArgument);
  node->setGuid(selector, id);
}

void getBexDeviceFromGuid(const _GUID& id, tGuidSelector selector, tDeviceRef& node, tStatus2& status) {
  node.reset();
  if (status.failed() || id == nQZPlatform::kNullGUID) return;
  for (const tDeviceRef& candidate : nQZPlatform::iDeviceTree::getDeviceTree()->getDevices()) {
    if (candidate->getGuid(selector) == id) {
      node = candidate;
      return;
    }
  }
}

void getGuidFromBexDevice(const tDeviceRef& node, tGuidSelector selector, _GUID& id, tStatus2& status) {
  if (status.failed()) return;
  if (node == nullptr) return status.setCode(kErrorNullArgument);
  id = node->getGuid(selector);
}

void setSerialsForDeviceWithGUID(const _GUID& id, u32 moduleSerial, u32 sleeveSerial, tStatus2& status) {
  tDeviceRef node;
  getBexDeviceFromGuid(id, tGuidSelector::kDevice, node, status);
  if (node == nullptr) return;
  constexpr u32 kModuleSerialNumber = 3;
  constexpr u32 kSleeveSerialNumber = 12;
  node->setNumberAttribute(kSleeveSerialNumber, sleeveSerial, &status);
  node->setNumberAttribute(kModuleSerialNumber, moduleSerial, &status);
}

}  // namespace nQZGARN100
