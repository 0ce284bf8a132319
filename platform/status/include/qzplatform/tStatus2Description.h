// The values that explain an error, each under an id that the one who raises the error chooses. A description belongs
// to one thread at a time; once a status holds it, it is shared and never changes.
//
//   tStatus2Description description(status);
//   description.addReportItem(177, tWStringReportable(name, status), status);
//   kUnit.raise(status, kErrorForbiddenCharacter, description);
#pragma once

#include <qzplatform/reportables.h>
#include <qzplatform/tStatus2.h>

#include <vector>

namespace nQZWELM100 {

class QZ_EXPORT tStatus2Description {
 public:
  explicit tStatus2Description(tStatus2& status) noexcept;
  // A copy of each item of the other; on a failure the copy holds those made so far and the status says why.
  tStatus2Description(const tStatus2Description& other, tStatus2& status) noexcept;
  tStatus2Description(const tStatus2Description&) = delete;
  tStatus2Description& operator=(const tStatus2Description&) = delete;
  ~tStatus2Description();

  // Adds a copy of the item. Ids need not differ; the first item under an id is the one found.
  void addReportItem(i32 id, const iVariantReportable& item, tStatus2& status) noexcept;

  size_t getReportItemCount() const noexcept { return _items.size(); }
  i32 getReportItemID(size_t index) const noexcept { return _items[index].id; }
  const iVariantReportable& getReportItem(size_t index) const noexcept { return *_items[index].item; }

  // The first item under the id, or null.
  const iVariantReportable* findReportItem(i32 id) const noexcept;
  // The same, when it is an Item.
  template <typename Item>
  const Item* findReportItem(i32 id) const noexcept {
    return nQZQOB100::cast<Item>(static_cast<const nQZQOB100::tObject*>(findReportItem(id)));
  }

  // A count, then each item's id and the item framed by its class's name. Reading takes only the classes of report
  // items, and creates no object that the stream names otherwise: another name gives kErrorUnsupported. A failed read
  // leaves the description as it was.
  void writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept;
  void readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept;

 private:
  struct tEntry {
    i32 id;
    iVariantReportable* item;
  };

  std::vector<tEntry> _items;
};

}  // namespace nQZWELM100
