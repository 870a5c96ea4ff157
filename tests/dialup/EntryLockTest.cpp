// The entries' lock: nested turns, a bounded wait, and lock files that are not files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "TempDir.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/EntryLock.h"
#include "platform/process/Pause.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class EntryLockTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = EntryLock::PathFor(dir.path() + "/ZR5KAUTL.pbk");
};

TEST_F(EntryLockTest, TurnsNestAndTheLastLeaveGivesTheLockUp) {
    EntryLock lock;
    lock.SetPath(path);
    bool outermost = false;
    ASSERT_EQ(lock.Enter(outermost, 0ms), DialupCode::Success);
    EXPECT_TRUE(outermost);
    ASSERT_EQ(lock.Enter(outermost, 0ms), DialupCode::Success);
    EXPECT_FALSE(outermost);
    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "held by this process";
    lock.Leave();
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "still held by the outer turn";
    lock.Leave();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "given up";
    ::close(other);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u) << "shared with the data folder's group";
}

TEST_F(EntryLockTest, AHeldTurnIsWaitedForAndThenInUse) {
    std::ofstream(path) << "";
    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EntryLock lock;
    lock.SetPath(path);
    bool outermost = false;
    int pauses = 0;
    bool reentered = false;
    {
        // A call that comes in during the wait (a window's timer) is refused, not let through.
        const platform::PauseInstaller counting([&](std::chrono::milliseconds d) {
            ++pauses;
            bool inner = false;
            if (!reentered) reentered = lock.Enter(inner, 0ms) == DialupCode::EntriesInUse;
            std::this_thread::sleep_for(d);
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(lock.Enter(outermost, 200ms), DialupCode::EntriesInUse);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    }
    EXPECT_GT(pauses, 1);
    EXPECT_TRUE(reentered);
    EXPECT_FALSE(lock.Held());
    ::close(other);
    EXPECT_EQ(lock.Enter(outermost, 0ms), DialupCode::Success);
    lock.Leave();
}

TEST_F(EntryLockTest, ALockFileThatIsNoFileIsRefusedAndNotFollowed) {
    const std::string target = dir.path() + "/elsewhere";
    std::ofstream(target) << "keep";
    const std::function<void()> plants[] = {
        [&] { fs::create_symlink(target, path); },
        [&] { fs::create_symlink("/dev/zero", path); },
        [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
        [&] { fs::create_directory(path); },
    };
    for (const auto& plant : plants) {
        fs::remove_all(path);
        plant();
        EntryLock lock;
        lock.SetPath(path);
        bool outermost = false;
        EXPECT_EQ(lock.Enter(outermost, 0ms), DialupCode::EntryLockUnusable);
        EXPECT_FALSE(lock.Held());
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// A folder that is not there (or one this user may not create in) guards nothing it could
// change: the turn is taken without a lock file.
TEST_F(EntryLockTest, NoFolderIsATurnWithoutALockFile) {
    EntryLock lock;
    lock.SetPath(dir.path() + "/missing/ZR5KAUTL.pbk.lock");
    bool outermost = false;
    EXPECT_EQ(lock.Enter(outermost, 0ms), DialupCode::Success);
    EXPECT_TRUE(outermost);
    lock.Leave();
    EXPECT_FALSE(fs::exists(dir.path() + "/missing"));
}

}  // namespace
