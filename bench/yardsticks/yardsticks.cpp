/*
 * Times SQLite reads and commits on one shared database, and gathers and prints the figures set
 * against them. The first statement prepared opens that database and fills its 1000 rows, and
 * later ones reuse the connection. Failures in the SQLite calls that are checked end the process
 * through fail, so callers get no error to handle.
 */
#include "yardsticks/yardsticks.h"

#include <qzplatform/home.h>
#include <qzplatform/types.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace nQZBench {
namespace {

sqlite3* yardstick() {
  static sqlite3* const database = [] {
    sqlite3* opened = nullptr;
    const std::filesystem::path file = nQZPlatform::homeDirectory() / "yardstick.db";
    if (sqlite3_open(file.c_str(), &opened) != SQLITE_OK) fail("cannot open the yardstick's file");
    // WAL with synchronous=FULL syncs the log at each commit, which is what makes the commit
    // figure a durable one.
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS rows(key INTEGER PRIMARY KEY, value BLOB NOT NULL);"
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1000)"
        "INSERT OR REPLACE INTO rows SELECT k, randomblob(32) FROM n;";
    if (sqlite3_exec(opened, setup, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(opened));
    return opened;
  }();
  return database;
}

sqlite3_stmt* prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(yardstick(), sql, -1, &statement, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(yardstick()));
  return statement;
}

}  // namespace

void fail(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(1);
}

void pointRead(benchmark::State& state) {
  // Prepared before the loop, so that neither opening the database nor compiling the SQL is timed.
  sqlite3_stmt* read = prepare("SELECT value FROM rows WHERE key = ?1");
  i64 key = 0;
  for (auto _ : state) {
    // Keys run from 1 to 1000 and wrap: a counter of 999 gives key 1000, and 1000 gives key 1
    // again.
    sqlite3_bind_int64(read, 1, key++ % 1000 + 1);
    if (sqlite3_step(read) != SQLITE_ROW) fail("the point read found nothing");
    benchmark::DoNotOptimize(sqlite3_column_bytes(read, 0));
    // Ends the statement's implicit read transaction, and lets the next turn bind a new key.
    sqlite3_reset(read);
  }
  sqlite3_finalize(read);
}

void durableCommit(benchmark::State& state) {
  for (auto _ : state) commitOnce();
}

void commitOnce() {
  static sqlite3_stmt* const write = prepare("UPDATE rows SET value = randomblob(32) WHERE key = ?1");
  static i64 key = 0;
  sqlite3_bind_int64(write, 1, key++ % 1000 + 1);
  // No transaction is open, so the UPDATE commits by itself before the step returns SQLITE_DONE.
  if (sqlite3_step(write) != SQLITE_DONE) fail("the commit failed");
  sqlite3_reset(write);
}

void tCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    std::string name = run.benchmark_name();
    // Only the marker goes, so that what follows it, such as the name of an aggregate, stays.
    constexpr std::string_view kRealTime = "/real_time";
    if (const size_t marker = name.find(kRealTime); marker != std::string::npos) name.erase(marker, kRealTime.size());
    // The adjusted time is per iteration in the benchmark's unit, nanoseconds by default: 2500
    // becomes 0.0000025 seconds. Another unit would break this factor.
    seconds[name] = run.GetAdjustedRealTime() * 1e-9;
  }
  ConsoleReporter::ReportRuns(runs);
}

void printTableHead(double pointRead, double durableCommit) {
  std::printf("\n%-62s %12s %14s %10s\n", "figure", "measured", "ratio", "bar");
  std::printf("%-62s %9.2f us\n", "yardstick: prepared SQLite point read", pointRead * 1e6);
  std::printf("%-62s %9.2f us\n", "yardstick: durable one-row SQLite commit", durableCommit * 1e6);
}

void printRow(const char* figure, double seconds, const char* unit, double ratio, const char* bar) {
  // Only the time is scaled, so 0.0000025 seconds prints as 2.50 us; the ratio is printed as
  // given.
  std::printf("%-62s %9.2f us %7.3f %-6s %10s\n", figure, seconds * 1e6, ratio, unit, bar);
}

}  // namespace nQZBench
