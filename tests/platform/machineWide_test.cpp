#include <qzplatform/home.h>
#include <qzplatform/machineWide.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include "support/process.h"
#include "support/testing.h"

namespace nQZPlatform {
namespace {

using namespace nQZTest;
using namespace std::chrono_literals;

QZ_PROCESS(HoldsTheMutex) {
  tNamedMutex mutex(arguments.at(0));
  mutex.lock();
  mutex.lock();
  mutex.unlock();
  tellParent("held");
  hearParent();  // never comes: the parent kills this process while it holds the lock
}

TEST(NamedMutex, ExcludesOtherProcessesUntilTheHolderDies) {
  tProcess holder(HoldsTheMutex.command({"Device Loader"}));
  ASSERT_EQ(holder.readLine(), "held");

  std::atomic<bool> taken = false;
  std::thread waiter([&] {
    tNamedMutex mutex("Device Loader");
    mutex.lock();
    taken = true;
    mutex.unlock();
  });
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(taken) << "the lock of another process was taken";

  holder.signal(SIGKILL);
  EXPECT_TRUE(eventually([&] { return taken.load(); }));
  waiter.join();
}

TEST(NamedMutex, IsRecursiveForItsOwnerAndExcludesOtherThreads) {
  tNamedMutex first("shared");
  tNamedMutex second("shared");
  first.lock();
  second.lock();  // the same mutex, by the same thread
  first.unlock();

  std::atomic<bool> taken = false;
  std::thread other([&] {
    tNamedMutex mutex("shared");
    mutex.lock();
    taken = true;
    mutex.unlock();
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(taken) << "another thread took a mutex held once more than released";
  second.unlock();
  other.join();
  EXPECT_TRUE(taken);
}

TEST(NamedMutex, KeepsEveryNameInTheHomeFolder) {
  tNamedMutex mutex("../a/b\\c%");
  mutex.lock();
  mutex.unlock();
  EXPECT_TRUE(std::filesystem::exists(homeDirectory() / "%2E%2E%2Fa%2Fb%5Cc%25.lock"));
  EXPECT_FALSE(std::filesystem::exists(homeDirectory().parent_path() / "a"));
}

QZ_PROCESS(WritesSharedMemory) {
  auto* block = static_cast<char*>(openSharedMemory("block", 64));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[63], 0) << "a new block starts as zeros";
  std::strcpy(block, "from the child");
}

TEST(SharedMemory, IsSharedByTheProcessesOfTheHome) {
  EXPECT_TRUE(succeedsInNewProcess(WritesSharedMemory));
  auto* block = static_cast<const char*>(openSharedMemory("block", 16));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "from the child");
  EXPECT_EQ(std::filesystem::file_size(homeDirectory() / "block.shm"), 64U) << "a smaller request cuts nothing off";
  EXPECT_EQ(openSharedMemory("block", 8), block) << "one mapping for the process";
}

}  // namespace
}  // namespace nQZPlatform
