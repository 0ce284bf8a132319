#include <qzplatform/tStatus2.h>

#include <new>
#include <string>

namespace nQZWELM100 {

struct tStatus2::tDetails {
  std::string component;
  std::string file;
  u32 line;
  std::shared_ptr<const tStatus2Description> description;
};

std::string_view tStatus2::component() const noexcept { return _details ? _details->component : std::string_view(); }

std::string_view tStatus2::file() const noexcept { return _details ? _details->file : std::string_view(); }

u32 tStatus2::line() const noexcept { return _details ? _details->line : 0; }

const tStatus2Description* tStatus2::description() const noexcept {
  return _details ? _details->description.get() : nullptr;
}

void tStatus2::_allocateImplementationObject(i32 code, std::string_view component, std::string_view file, u32 line,
                                             const tStatus2Description* /*description*/) noexcept {
  _code = code;
  try {
    _details = std::make_shared<const tDetails>(tDetails{std::string(component), std::string(file), line, nullptr});
  } catch (const std::bad_alloc&) {
    _details.reset();
  }
}

}  // namespace nQZWELM100
