// Other processes in a test. They share its QZ_HOME and its network namespace.
//
//   QZ_PROCESS(FindsTheDevice) { EXPECT_EQ(identifierOf(arguments[0]), "Dev1"); }
//   ...
//   EXPECT_TRUE(succeedsInNewProcess(FindsTheDevice, {device}));
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nQZTest {

using tArguments = std::vector<std::string>;

inline constexpr std::string_view kProcessOption = "--process";

// What a fresh copy of the test program can run in place of its tests. It fails when one of its expectations does.
class tProcessBody {
 public:
  tProcessBody(const char* name, void (*body)(const tArguments&));

  // The command line that runs the body.
  tArguments command(const tArguments& arguments = {}) const;

  // Gives the exit code.
  static int run(std::string_view name, const tArguments& arguments);

 private:
  const char* _name;
};

#define QZ_PROCESS(name)                               \
  static void name##Body(const nQZTest::tArguments&);  \
  const nQZTest::tProcessBody name{#name, name##Body}; \
  static void name##Body([[maybe_unused]] const nQZTest::tArguments& arguments)

// A running program, with pipes to its standard input and output. It is killed when the object goes.
class tProcess {
 public:
  explicit tProcess(const tArguments& command);
  tProcess(const tProcess&) = delete;
  tProcess& operator=(const tProcess&) = delete;
  ~tProcess();

  // Waits for the next line of its output. Nothing when the output has ended.
  std::optional<std::string> readLine();
  void writeLine(std::string_view line);
  void signal(int number) const;

  // Closes its input and waits for its end. A failure shows the output that was not read.
  testing::AssertionResult succeeds();

 private:
  pid_t _id = -1;
  std::FILE* _input = nullptr;
  std::FILE* _output = nullptr;
};

testing::AssertionResult succeedsInNewProcess(const tProcessBody& body, const tArguments& arguments = {});

// Inside a process body: the other ends of readLine and writeLine.
void tellParent(std::string_view line);
std::optional<std::string> hearParent();

}  // namespace nQZTest
