// The two yardsticks that each benchmark measures its figures against, in the same run and on the same disk: one
// prepared SQLite point read outside a transaction, and one durable one-row SQLite commit. Their file lies in QZ_HOME.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace nQZBench {

// Keeps the time in seconds of one operation of each benchmark, by its name without "/real_time".
class tCollector final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  std::map<std::string, double> seconds;
};

// Ends a benchmark that cannot go on, and says why.
[[noreturn]] void fail(const std::string& why);

void pointRead(benchmark::State& state);
void durableCommit(benchmark::State& state);
// One commit of the same kind, for a benchmark that times it in a rhythm of its own.
void commitOnce();

// The table that a benchmark ends with: its head with the two yardsticks' times in seconds, then a row for each figure,
// its ratio to a yardstick (or to another figure) in `unit`, and the bar that the ratio must meet.
void printTableHead(double pointRead, double durableCommit);
void printRow(const char* figure, double seconds, const char* unit, double ratio, const char* bar);

}  // namespace nQZBench
