#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "cardlink/PortLock.h"

using namespace cardlink;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The pid of a process that has ended.
int DeadPid() {
    // The child leaves through _exit so that it runs none of the test program's exit handlers. The
    // waitpid matters as well: until it is reaped, an ended child still holds its pid and would
    // look alive.
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(PortLock, NameIsTheLastComponent) {
    EXPECT_EQ(PortLockName("/dev/ttyUSB0"), "LCK..ttyUSB0");
    EXPECT_EQ(PortLockName("/dev/pts/7"), "LCK..7");
}

TEST(PortLock, TakesWritesPidAndReleases) {
    TempDir dir;
    std::string file;
    ASSERT_EQ(AcquirePortLock(dir.path(), "/dev/ttyUSB9", file), PortLockStatus::Taken);
    EXPECT_EQ(file, dir.path() + "/LCK..ttyUSB9");
    char expected[16];
    // Ten columns and a newline make 11 characters, which fit the 16 byte buffer with the
    // terminator.
    std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(getpid()));
    EXPECT_EQ(Slurp(file), expected);
    ReleasePortLock(file);
    EXPECT_NE(access(file.c_str(), F_OK), 0);
}

TEST(PortLock, LiveOwnerKeepsItStaleOwnerLosesIt) {
    TempDir dir;
    const std::string lock = dir.path() + "/LCK..ttyUSB9";
    std::string file;
    WriteFile(lock, "         1\n");  // init is alive
    EXPECT_EQ(AcquirePortLock(dir.path(), "/dev/ttyUSB9", file), PortLockStatus::Busy);
    EXPECT_EQ(Slurp(lock), "         1\n");

    // Written without the ten column padding, so the reader must accept a bare number too.
    WriteFile(lock, std::to_string(DeadPid()) + "\n");
    EXPECT_EQ(AcquirePortLock(dir.path(), "/dev/ttyUSB9", file), PortLockStatus::Taken);
    EXPECT_EQ(std::stoi(Slurp(lock)), getpid());

    WriteFile(lock, "");  // empty: nobody can own it
    EXPECT_EQ(AcquirePortLock(dir.path(), "/dev/ttyUSB9", file), PortLockStatus::Taken);
}

// The lock of a killed pppd that its parent has not reaped: the owner is gone, the lock is taken
// over (it could not be while the process only lingered as a zombie).
TEST(PortLock, AnEndedButUnreapedOwnerLosesIt) {
    TempDir dir;
    const std::string lock = dir.path() + "/LCK..ttyUSB9";
    const pid_t owner = fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        ::pause();
        _exit(0);
    }
    WriteFile(lock, std::to_string(owner) + "\n");
    std::string file;
    EXPECT_EQ(AcquirePortLock(dir.path(), "/dev/ttyUSB9", file), PortLockStatus::Busy);
    ASSERT_EQ(::kill(owner, SIGKILL), 0);
    siginfo_t info{};
    // Waits for its end but leaves it unreaped.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(owner), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(AcquirePortLock(dir.path(), "/dev/ttyUSB9", file), PortLockStatus::Taken);
    EXPECT_EQ(std::stoi(Slurp(lock)), getpid());
    waitpid(owner, nullptr, 0);
}

TEST(PortLock, ReleaseLeavesAnotherOwnersLock) {
    TempDir dir;
    const std::string lock = dir.path() + "/LCK..ttyUSB9";
    WriteFile(lock, "         1\n");
    // The file names pid 1 and not this process, so the release must compare owners before it
    // deletes.
    ReleasePortLock(lock);
    EXPECT_EQ(access(lock.c_str(), F_OK), 0);
}

TEST(PortLock, UnwritableFolderMeansNoLock) {
    std::string file;
    EXPECT_EQ(AcquirePortLock("/nonexistent-lock-dir", "/dev/ttyUSB9", file),
              PortLockStatus::Unavailable);
}

}  // namespace
