// The two yardsticks that each benchmark measures its figures against, in the same run and on the same disk: one
// prepared SQLite point read outside a transaction, and one durable one-row SQLite commit. Their file lies in QZ_HOME.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace nQZBench {

// Ends a benchmark that cannot go on, and says why.
[[noreturn]] void fail(const std::string& why);

void pointRead(benchmark::State& state);
void durableCommit(benchmark::State& state);

}  // namespace nQZBench
