/*
 * Checks where the home directory is placed, that trace lines from many threads stay whole, and
 * the form of generated GUIDs. The home and trace checks run in new processes, which take their
 * environment from the test and can redirect their own stderr without touching the test's.
 */
#include <fcntl.h>
#include <qzplatform/guid.h>
#include <qzplatform/home.h>
#include <qzplatform/traceLine.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <thread>

#include "support/process.h"
#include "support/testing.h"

namespace nQZPlatform {
namespace {

using namespace nQZTest;

// Sets the environment of the processes that the test starts, and puts it back.
class tEnvironment {
 public:
  tEnvironment(const char* name, const char* value) : _name(name) {
    // Copied, because the text that getenv points to may change with the setenv below.
    if (const char* old = std::getenv(name)) _old = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~tEnvironment() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

QZ_PROCESS(FindsItsHome) {
  EXPECT_EQ(homeDirectory(), arguments.at(0));
  struct stat status{};
  ASSERT_EQ(stat(homeDirectory().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700U) << "the home is private to the user";
}

TEST(Home, IsTheStateFolderOfTheUserWithoutQZHome) {
  const std::string scratch = scratchDirectory().string();
  const tEnvironment noHome("QZ_HOME", nullptr);
  const tEnvironment user("HOME", (scratch + "/user").c_str());
  {
    // The inner block puts the old value back before noState saves and unsets the same variable.
    const tEnvironment state("XDG_STATE_HOME", (scratch + "/state").c_str());
    EXPECT_TRUE(succeedsInNewProcess(FindsItsHome, {scratch + "/state/qzarin"}));
  }
  const tEnvironment noState("XDG_STATE_HOME", nullptr);
  EXPECT_TRUE(succeedsInNewProcess(FindsItsHome, {scratch + "/user/.local/state/qzarin"}));
}

// Each thread writes lines longer than a pipe takes whole, so only the trace's own turns keep them apart.
QZ_PROCESS(TracesFromManyThreads) {
  int pipe[2];
  ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
  ASSERT_EQ(dup2(pipe[1], STDERR_FILENO), STDERR_FILENO);
  // Leaves stderr as the only write end, so closing it after the writers are done gives the reader
  // its end of file.
  close(pipe[1]);
  std::string received;
  // Has to read while the writers run, or the pipe would fill up and block them.
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t size; (size = read(pipe[0], buffer, sizeof buffer)) > 0;) received.append(buffer, size);
  });

  constexpr int kThreads = 8;
  constexpr int kLines = 50;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      const std::string text(20000, static_cast<char>('a' + t));
      for (int i = 0; i < kLines; ++i) traceLine("test", text);
    });
  }
  for (std::thread& writer : writers) writer.join();
  close(STDERR_FILENO);
  reader.join();

  std::multiset<char> lines;
  size_t start = 0;
  for (size_t end; (end = received.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string_view line = std::string_view(received).substr(start, end - start);
    // Six characters of "test: " and the 20000 of the text.
    ASSERT_EQ(line.size(), 20006U);
    ASSERT_EQ(line.substr(0, 6), "test: ");
    // Each thread writes a letter of its own, from a to h, so a second letter within a line means
    // that two were mixed.
    ASSERT_EQ(line.find_first_not_of(line[6], 6), std::string_view::npos) << "two lines were mixed";
    lines.insert(line[6]);
  }
  EXPECT_EQ(start, received.size());
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(lines.count(static_cast<char>('a' + t)), size_t{kLines});
}

TEST(Trace, WritesEachLineWhole) { EXPECT_TRUE(succeedsInNewProcess(TracesFromManyThreads)); }

TEST(Guid, GeneratesRandomGuidsOfTheirVersionAndVariant) {
  const _GUID first = generateGUID();
  EXPECT_EQ(first.Data3 >> 12, 4) << toString(first);
  EXPECT_EQ(first.Data4[0] >> 6, 2) << toString(first);
  // Two groups of 8 and 4 digits, each with its dash, come first, so index 14 is the version digit
  // that starts the third group.
  EXPECT_EQ(toString(first)[14], '4');
  EXPECT_NE(generateGUID(), first);
  EXPECT_EQ(parseGuid(toString(first)), first);
}

}  // namespace
}  // namespace nQZPlatform
