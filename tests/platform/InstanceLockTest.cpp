// The single-instance lock between real processes: each copy of the utility is a forked child
// that takes the lock when told to, reports its result and then obeys the test's commands.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/files/InstanceLock.h"

using platform::InstanceLock;
using platform::InstanceLockResult;

namespace {

constexpr int kReplyTimeoutMs = 30000;  // generous: the machine may be loaded
constexpr int kLongWaitMs = 120000;     // longer than any test runs, so it never ends a wait
constexpr char kSetUserFailed = 'E';

// A lock folder like /run/lock: sticky and writable by everyone.
class LockFolder {
public:
    LockFolder() { std::filesystem::permissions(dir_.path(), std::filesystem::perms(01777)); }
    const std::string& path() const { return dir_.path(); }
    std::string file() const { return path() + "/" + platform::kInstanceLockName + ".lock"; }

private:
    TempDir dir_;
};

// One copy of the utility, as far as the lock goes.
class LockChild {
public:
    // uid < 0: the test's own user; otherwise the child drops to that user first.
    LockChild(const std::string& folder, int waitMs, long uid = -1, long gid = -1) {
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ < 0) std::abort();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            RunChild(folder, waitMs, uid, gid, toChild[0], fromChild[1]);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        commands_ = toChild[1];
        replies_ = fromChild[0];
    }
    ~LockChild() {
        if (pid_ > 0) Kill();
        ::close(commands_);
        ::close(replies_);
    }
    LockChild(const LockChild&) = delete;
    LockChild& operator=(const LockChild&) = delete;

    void Send(char command) { ASSERT_EQ(::write(commands_, &command, 1), 1); }
    void Go() { Send('g'); }
    // Lets the child take the lock and returns what it got.
    std::optional<InstanceLockResult> Start() {
        Go();
        return Result();
    }
    // The next reply byte, or nothing when none comes within timeoutMs.
    std::optional<char> Reply(int timeoutMs = kReplyTimeoutMs) {
        pollfd p{replies_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return std::nullopt;
        char c = 0;
        if (::read(replies_, &c, 1) != 1) return std::nullopt;
        return c;
    }
    std::optional<InstanceLockResult> Result(int timeoutMs = kReplyTimeoutMs) {
        auto c = Reply(timeoutMs);
        if (!c || *c < '0' || *c > '9') return std::nullopt;
        return static_cast<InstanceLockResult>(*c - '0');
    }
    // Releases the initialising lock, as when the main window is ready; waits for the child.
    void Ready() {
        Send('r');
        ASSERT_EQ(Reply(), std::optional<char>('d'));
    }
    void Quit() {
        Send('q');
        Reap();
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Reap();
    }
    int replies() const { return replies_; }

private:
    [[noreturn]] static void RunChild(const std::string& folder, int waitMs, long uid, long gid,
                                      int in, int out) {
        auto reply = [out](char c) {
            if (::write(out, &c, 1) != 1) ::_exit(3);
        };
        if (uid >= 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(gid)) != 0 ||
                ::setuid(static_cast<uid_t>(uid)) != 0) {
                reply(kSetUserFailed);
                ::_exit(2);
            }
        }
        char command = 0;
        if (::read(in, &command, 1) != 1) ::_exit(1);
        InstanceLock lock;
        reply(static_cast<char>(
            '0' + static_cast<int>(lock.Acquire(folder, platform::kInstanceLockName, waitMs))));
        while (::read(in, &command, 1) == 1 && command != 'q') {
            if (command == 'r') {
                lock.InitialisationDone();
                reply('d');
            }
        }
        lock.Close();
        ::_exit(0);
    }
    void Reap() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int replies_ = -1;
};

// The uid and gid of the unprivileged account the other user's copy runs as.
void NobodyIds(long& uid, long& gid) {
    const passwd* pw = ::getpwnam("nobody");
    ASSERT_NE(pw, nullptr) << "no user nobody to act as another user";
    uid = pw->pw_uid;
    gid = pw->pw_gid;
}

TEST(InstanceLock, SecondCopyWaitsForTheFirstToFinishInitialising) {
    LockFolder folder;
    LockChild first(folder.path(), kLongWaitMs);
    ASSERT_EQ(first.Start(), InstanceLockResult::kFirstInstance);

    LockChild second(folder.path(), kLongWaitMs);
    second.Go();
    // While the first initialises, the second has no answer yet (it waits, it does not fail).
    EXPECT_EQ(second.Reply(300), std::nullopt);
    first.Ready();
    EXPECT_EQ(second.Result(), InstanceLockResult::kAnotherInstance);

    // A copy started after the first is ready gets its answer without a wait.
    LockChild third(folder.path(), kLongWaitMs);
    EXPECT_EQ(third.Start(), InstanceLockResult::kAnotherInstance);
}

TEST(InstanceLock, OfTwoStartedTogetherExactlyOneIsFirst) {
    LockFolder folder;
    for (int round = 0; round < 10; ++round) {
        LockChild a(folder.path(), kLongWaitMs), b(folder.path(), kLongWaitMs);
        a.Go();
        b.Go();
        pollfd p[2] = {{a.replies(), POLLIN, 0}, {b.replies(), POLLIN, 0}};
        ASSERT_GE(::poll(p, 2, kReplyTimeoutMs), 1) << "neither copy answered";
        LockChild& winner = (p[0].revents & POLLIN) ? a : b;
        LockChild& other = (&winner == &a) ? b : a;
        ASSERT_EQ(winner.Result(), InstanceLockResult::kFirstInstance) << "round " << round;
        winner.Ready();
        EXPECT_EQ(other.Result(), InstanceLockResult::kAnotherInstance) << "round " << round;
        other.Quit();
        winner.Quit();
    }
}

TEST(InstanceLock, WaitEndsWhenTheFirstStaysInitialising) {
    LockFolder folder;
    LockChild first(folder.path(), kLongWaitMs);
    ASSERT_EQ(first.Start(), InstanceLockResult::kFirstInstance);
    LockChild second(folder.path(), 100);
    EXPECT_EQ(second.Start(), InstanceLockResult::kTimedOut);
    // The timed-out copy took nothing: once the first is ready, others find it as usual.
    first.Ready();
    LockChild third(folder.path(), kLongWaitMs);
    EXPECT_EQ(third.Start(), InstanceLockResult::kAnotherInstance);
}

TEST(InstanceLock, HolderKilledWhileInitialisingLeavesTheLockAbandoned) {
    LockFolder folder;
    LockChild first(folder.path(), kLongWaitMs);
    ASSERT_EQ(first.Start(), InstanceLockResult::kFirstInstance);
    LockChild waiting(folder.path(), kLongWaitMs);
    waiting.Go();
    first.Kill();
    EXPECT_EQ(waiting.Result(), InstanceLockResult::kAbandoned);

    // The copy that took over is the instance now.
    LockChild next(folder.path(), 100);
    EXPECT_EQ(next.Start(), InstanceLockResult::kTimedOut);
    waiting.Ready();
    LockChild last(folder.path(), kLongWaitMs);
    EXPECT_EQ(last.Start(), InstanceLockResult::kAnotherInstance);
}

TEST(InstanceLock, StartAfterTheReadyHolderWasKilledIsFirst) {
    LockFolder folder;
    LockChild first(folder.path(), kLongWaitMs);
    ASSERT_EQ(first.Start(), InstanceLockResult::kFirstInstance);
    first.Ready();
    first.Kill();
    LockChild next(folder.path(), kLongWaitMs);
    EXPECT_EQ(next.Start(), InstanceLockResult::kFirstInstance);
}

TEST(InstanceLock, OrderlyEndLetsTheNextStartBeFirst) {
    LockFolder folder;
    LockChild first(folder.path(), kLongWaitMs);
    ASSERT_EQ(first.Start(), InstanceLockResult::kFirstInstance);
    first.Quit();  // ends while still initialising, as a start-up refused by a later check
    LockChild next(folder.path(), kLongWaitMs);
    EXPECT_EQ(next.Start(), InstanceLockResult::kFirstInstance);
}

TEST(InstanceLock, OthersCanTellWhetherACopyRuns) {
    LockFolder folder;
    EXPECT_FALSE(platform::InstanceRunning(folder.path(), platform::kInstanceLockName));  // no file
    LockChild copy(folder.path(), kLongWaitMs);
    ASSERT_EQ(copy.Start(), InstanceLockResult::kFirstInstance);
    EXPECT_TRUE(platform::InstanceRunning(folder.path(), platform::kInstanceLockName));
    copy.Ready();
    EXPECT_TRUE(platform::InstanceRunning(folder.path(), platform::kInstanceLockName));
    copy.Kill();
    EXPECT_FALSE(platform::InstanceRunning(folder.path(), platform::kInstanceLockName));
}

TEST(InstanceLock, AnotherUsersCopyGivesAccessDenied) {
    ASSERT_EQ(::geteuid(), 0u) << "acting as another user needs root";
    long uid = -1, gid = -1;
    NobodyIds(uid, gid);
    LockFolder folder;
    LockChild other(folder.path(), kLongWaitMs, uid, gid);
    ASSERT_EQ(other.Start(), InstanceLockResult::kFirstInstance);

    // Refused at once even while the other user's copy initialises: no 60 s wait.
    LockChild mine(folder.path(), kLongWaitMs);
    EXPECT_EQ(mine.Start(), InstanceLockResult::kAccessDenied);

    other.Ready();
    LockChild later(folder.path(), kLongWaitMs);
    EXPECT_EQ(later.Start(), InstanceLockResult::kAccessDenied);

    // Once the other user's copy has ended, its lock file (still that user's) serves us.
    other.Quit();
    LockChild after(folder.path(), kLongWaitMs);
    EXPECT_EQ(after.Start(), InstanceLockResult::kFirstInstance);
}

TEST(InstanceLock, AnotherUserUsesTheLockFileWeCreated) {
    ASSERT_EQ(::geteuid(), 0u) << "acting as another user needs root";
    long uid = -1, gid = -1;
    NobodyIds(uid, gid);
    LockFolder folder;
    {
        LockChild mine(folder.path(), kLongWaitMs);
        ASSERT_EQ(mine.Start(), InstanceLockResult::kFirstInstance);
        mine.Ready();
        LockChild other(folder.path(), kLongWaitMs, uid, gid);
        EXPECT_EQ(other.Start(), InstanceLockResult::kAccessDenied);
        mine.Quit();
    }
    struct stat st {};
    ASSERT_EQ(::stat(folder.file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u) << "the umask must not shut other users out";
    LockChild other(folder.path(), kLongWaitMs, uid, gid);
    EXPECT_EQ(other.Start(), InstanceLockResult::kFirstInstance);
}

TEST(InstanceLock, UnusableLockFilesFailWithoutWaiting) {
    LockFolder folder;
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(folder.path() + "/missing", platform::kInstanceLockName, kLongWaitMs),
              InstanceLockResult::kFailed);

    ASSERT_EQ(::symlink("/dev/null", folder.file().c_str()), 0);
    EXPECT_EQ(lock.Acquire(folder.path(), platform::kInstanceLockName, kLongWaitMs),
              InstanceLockResult::kFailed);
    ASSERT_EQ(::unlink(folder.file().c_str()), 0);

    ASSERT_EQ(::mkfifo(folder.file().c_str(), 0666), 0);  // must not block in open
    EXPECT_EQ(lock.Acquire(folder.path(), platform::kInstanceLockName, kLongWaitMs),
              InstanceLockResult::kFailed);
    ASSERT_EQ(::unlink(folder.file().c_str()), 0);

    ASSERT_EQ(::mkdir(folder.file().c_str(), 0777), 0);
    EXPECT_EQ(lock.Acquire(folder.path(), platform::kInstanceLockName, kLongWaitMs),
              InstanceLockResult::kFailed);
    EXPECT_FALSE(lock.Held());
}

TEST(InstanceLock, LockFileOnlyItsOwnerMayOpenGivesAccessDenied) {
    ASSERT_EQ(::geteuid(), 0u) << "acting as another user needs root";
    long uid = -1, gid = -1;
    NobodyIds(uid, gid);
    LockFolder folder;
    const int fd = ::open(folder.file().c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    LockChild other(folder.path(), kLongWaitMs, uid, gid);
    EXPECT_EQ(other.Start(), InstanceLockResult::kAccessDenied);
}

TEST(InstanceLock, FolderWhereTheLockCannotBeCreatedFails) {
    ASSERT_EQ(::geteuid(), 0u) << "acting as another user needs root";
    long uid = -1, gid = -1;
    NobodyIds(uid, gid);
    LockFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    LockChild other(folder.path(), kLongWaitMs, uid, gid);
    EXPECT_EQ(other.Start(), InstanceLockResult::kFailed) << "not another user's copy";
}

TEST(InstanceLock, FolderComesFromTheEnvironment) {
    ::setenv("ZR5KA_LOCK_DIR", "/somewhere/else", 1);
    EXPECT_EQ(platform::InstanceLockFolder(), "/somewhere/else");
    ::setenv("ZR5KA_LOCK_DIR", "", 1);
    EXPECT_EQ(platform::InstanceLockFolder(), "/run/lock");
    ::unsetenv("ZR5KA_LOCK_DIR");
    EXPECT_EQ(platform::InstanceLockFolder(), "/run/lock");
}

}  // namespace
