#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace nQZTest {
namespace {

std::map<std::string_view, void (*)(const tArguments&)>& bodies() {
  static std::map<std::string_view, void (*)(const tArguments&)> byName;
  return byName;
}

std::optional<std::string> readLineOf(std::FILE* file) {
  std::string line;
  for (int c = std::fgetc(file); c != '\n'; c = std::fgetc(file)) {
    if (c == EOF) return line.empty() ? std::nullopt : std::optional(line);
    line += static_cast<char>(c);
  }
  return line;
}

void writeLineTo(std::FILE* file, std::string_view line) {
  std::fprintf(file, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(file);
}

}  // namespace

tProcessBody::tProcessBody(const char* name, void (*body)(const tArguments&)) : _name(name) {
  if (!bodies().emplace(name, body).second) throw std::logic_error(std::string("two processes are named ") + name);
}

tArguments tProcessBody::command(const tArguments& arguments) const {
  tArguments line{std::filesystem::read_symlink("/proc/self/exe"), std::string(kProcessOption), _name};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return line;
}

int tProcessBody::run(std::string_view name, const tArguments& arguments) {
  bodies().at(name)(arguments);
  return testing::UnitTest::GetInstance()->Failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

tProcess::tProcess(const tArguments& command) {
  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  const int error = posix_spawnp(&_id, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  close(output[1]);
  if (error != 0) throw std::system_error(error, std::generic_category(), command.front());
  _input = fdopen(input[1], "w");
  _output = fdopen(output[0], "r");
}

tProcess::~tProcess() {
  if (_id > 0) {
    signal(SIGKILL);
    waitpid(_id, nullptr, 0);
  }
  if (_input != nullptr) std::fclose(_input);
  std::fclose(_output);
}

std::optional<std::string> tProcess::readLine() { return readLineOf(_output); }

void tProcess::writeLine(std::string_view line) { writeLineTo(_input, line); }

void tProcess::signal(int number) const {
  if (_id > 0) kill(_id, number);
}

testing::AssertionResult tProcess::succeeds() {
  if (_id <= 0) return testing::AssertionFailure() << "the process was waited for before";
  std::fclose(std::exchange(_input, nullptr));
  std::string output;
  while (const auto line = readLine()) output += *line + '\n';

  int outcome = -1;
  waitpid(std::exchange(_id, -1), &outcome, 0);
  if (outcome == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << (WIFSIGNALED(outcome) ? "signal " : "exit code ")
                                     << (WIFSIGNALED(outcome) ? WTERMSIG(outcome) : WEXITSTATUS(outcome)) << '\n'
                                     << output;
}

testing::AssertionResult succeedsInNewProcess(const tProcessBody& body, const tArguments& arguments) {
  return tProcess(body.command(arguments)).succeeds();
}

void tellParent(std::string_view line) { writeLineTo(stdout, line); }

std::optional<std::string> hearParent() { return readLineOf(stdin); }

}  // namespace nQZTest
