#include <qzplatform/tStatus2Description.h>

namespace nQZWELM100 {
namespace {

void destroy(iVariantReportable* item) noexcept {
  if (item == nullptr) return;
  i32 status = 0;
  const nQZQOB100::tClass* itemClass = item->getClass(status);
  if (itemClass != nullptr) itemClass->deleteInstance(item, status);
}

// The item's copy, through its own class; null with a bare code in the status.
iVariantReportable* copyOf(const iVariantReportable& item, i32& status) noexcept {
  nQZQOB100::tObject* copy = item.clone(status);
  auto* reportable = nQZQOB100::cast<iVariantReportable>(copy, status);
  if (reportable == nullptr && copy != nullptr) {
    i32 ignored = 0;
    if (const nQZQOB100::tClass* copyClass = copy->getClass(ignored)) copyClass->deleteInstance(copy, ignored);
  }
  return reportable;
}

}  // namespace

tStatus2Description::tStatus2Description(tStatus2& /*status*/) noexcept {}

tStatus2Description::tStatus2Description(const tStatus2Description& other, tStatus2& status) noexcept {
  for (const tEntry& entry : other._items) {
    addReportItem(entry.id, *entry.item, status);
    if (status.failed()) break;
  }
}

tStatus2Description::~tStatus2Description() {
  for (const tEntry& entry : _items) destroy(entry.item);
}

void tStatus2Description::addReportItem(i32 id, const iVariantReportable& item, tStatus2& status) noexcept {
  if (status.failed()) return;
  i32 code = 0;
  iVariantReportable* copy = copyOf(item, code);
  if (copy == nullptr) return status.setCode(code < 0 ? code : kErrorOutOfMemory);
  try {
    _items.push_back({id, copy});
  } catch (const std::exception&) {
    destroy(copy);
    status.setCode(kErrorOutOfMemory);
  }
}

const iVariantReportable* tStatus2Description::findReportItem(i32 id) const noexcept {
  for (const tEntry& entry : _items) {
    if (entry.id == id) return entry.item;
  }
  return nullptr;
}

void tStatus2Description::writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept {
  writer.data().writeU32(static_cast<u32>(_items.size()), status);
  for (const tEntry& entry : _items) {
    writer.data().writeI32(entry.id, status);
    writer.writeObject(*entry.item, status);
  }
}

void tStatus2Description::readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept {
  if (status < 0) return;
  i32 local = 0;
  const u32 count = reader.data().readU32(local);
  std::vector<tEntry> read;
  // Items come one at a time, and each must be there in full, so a count that lies reads no more than the stream has.
  for (u32 i = 0; local == 0 && i < count; ++i) {
    const i32 id = reader.data().readI32(local);
    const std::string name = reader.readClassName(local);
    if (local != 0) break;
    const nQZQOB100::tClass* itemClass = reportableClassNamed(name);
    if (itemClass == nullptr) {
      local = kErrorUnsupported;
      break;
    }
    nQZQOB100::tObject* made = itemClass->newInstance(local);
    auto* item = nQZQOB100::cast<iVariantReportable>(made, local);
    if (item == nullptr) {
      i32 ignored = 0;
      itemClass->deleteInstance(made, ignored);
      break;
    }
    item->readExternal(reader, local);
    try {
      read.push_back({id, item});
    } catch (const std::exception&) {
      destroy(item);
      local = kErrorOutOfMemory;
    }
  }
  nQZWELM100::mergeCode(status, local);
  if (local != 0) {
    for (const tEntry& entry : read) destroy(entry.item);
    return;
  }
  for (const tEntry& entry : _items) destroy(entry.item);
  _items = std::move(read);
}

}  // namespace nQZWELM100
