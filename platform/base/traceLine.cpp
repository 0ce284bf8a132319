#include <qzplatform/immortal.h>
#include <qzplatform/traceLine.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace nQZPlatform {

void traceLine(std::string_view component, std::string_view text) noexcept {
  // A write of a pipe is whole only up to a small size, and a terminal has no such promise at all, so the lines of
  // this process also take turns.
  static const tImmortal<std::mutex> turn;
  char separator[] = ": ";
  char end[] = "\n";
  iovec pieces[] = {{const_cast<char*>(component.data()), component.size()},
                    {separator, 2},
                    {const_cast<char*>(text.data()), text.size()},
                    {end, 1}};
  iovec* next = pieces;
  int left = 4;

  const std::lock_guard hold(*turn);
  while (left > 0) {
    const ssize_t written = writev(STDERR_FILENO, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    auto rest = static_cast<size_t>(written);
    while (left > 0 && rest >= next->iov_len) {
      rest -= next->iov_len;
      ++next;
      --left;
    }
    if (left > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + rest;
      next->iov_len -= rest;
    }
  }
}

}  // namespace nQZPlatform
