#include <qzplatform/objects.h>
#include <qzplatform/tStatus2.h>
#include <qzplatform/tStatus2Description.h>

#include <new>
#include <string>

namespace nQZWELM100 {

struct tStatus2::tDetails {
  std::string component;
  std::string file;
  u32 line;
  std::shared_ptr<const tStatus2Description> description;
};

namespace {

const nQZQOB100::tClass kStatusClass("nQZWELM100::tStatus2", nQZQOB100::abstractClassCreate,
                                     nQZQOB100::abstractClassDelete);

// A copy that the status can keep, or null.
std::shared_ptr<const tStatus2Description> keptCopyOf(const tStatus2Description* description) noexcept {
  if (description == nullptr) return nullptr;
  try {
    tStatus2 status;
    auto copy = std::make_shared<const tStatus2Description>(*description, status);
    return status.failed() ? nullptr : copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// What the object writer and reader frame and hand the values to.
class tStatus2External final : public virtual nQZQOB100::iExternalizable {
 public:
  explicit tStatus2External(tStatus2& target) : _target(&target) {}

  void writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept override {
    nQZQOB100::iDataWriter& data = writer.data();
    const auto& details = _target->_details;
    data.writeI32(_target->_code, status);
    data.writeU8(details ? 1 : 0, status);
    if (!details) return;
    data.writeString(details->component, status);
    data.writeString(details->file, status);
    data.writeU32(details->line, status);
    data.writeU8(details->description ? 1 : 0, status);
    if (details->description) details->description->writeExternal(writer, status);
  }

  void readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept override {
    if (status < 0) return;
    nQZQOB100::iDataReader& data = reader.data();
    i32 local = 0;
    const i32 code = data.readI32(local);
    const bool hasDetails = data.readU8(local) != 0;
    tStatus2 read;
    if (local == 0 && !hasDetails) read._code = code;
    if (local == 0 && hasDetails) {
      const std::string component = data.readString(local);
      const std::string file = data.readString(local);
      const u32 line = data.readU32(local);
      const bool hasDescription = data.readU8(local) != 0;
      tStatus2 ignored;
      tStatus2Description description(ignored);
      if (hasDescription) description.readExternal(reader, local);
      if (local == 0)
        read._allocateImplementationObject(code, component, file, line, hasDescription ? &description : nullptr);
    }
    nQZWELM100::mergeCode(status, local);
    if (local == 0) *_target = std::move(read);
  }

  const nQZQOB100::tClass* getClass(i32& status) const noexcept override {
    return status < 0 ? nullptr : &kStatusClass;
  }

 private:
  tStatus2* _target;
};

std::string_view tStatus2::component() const noexcept { return _details ? _details->component : std::string_view(); }

std::string_view tStatus2::file() const noexcept { return _details ? _details->file : std::string_view(); }

u32 tStatus2::line() const noexcept { return _details ? _details->line : 0; }

const tStatus2Description* tStatus2::description() const noexcept {
  return _details ? _details->description.get() : nullptr;
}

void tStatus2::_allocateImplementationObject(i32 code, std::string_view component, std::string_view file, u32 line,
                                             const tStatus2Description* description) noexcept {
  _code = code;
  try {
    _details = std::make_shared<const tDetails>(
        tDetails{std::string(component), std::string(file), line, keptCopyOf(description)});
  } catch (const std::bad_alloc&) {
    _details.reset();
  }
}

void tStatus2::writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept {
  writer.writeObject(tStatus2External(const_cast<tStatus2&>(*this)), status);
}

void tStatus2::readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept {
  tStatus2External external(*this);
  reader.readObject(external, status);
}

}  // namespace nQZWELM100
