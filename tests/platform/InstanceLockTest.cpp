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

#include <chrono>
#include <cstdlib>
#include <functional>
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
    long pid() const { return pid_; }
    // The text of the note the child's last Acquire left.
    std::string Note() {
        Send('n');
        std::string text;
        for (auto c = Reply(); c && *c != '\0'; c = Reply()) text += *c;
        return text;
    }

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
            } else if (command == 'n') {
                for (char c : lock.Note().text) reply(c);
                reply('\0');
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
    // The refusal names the file, the holding process and its user.
    const std::string note = mine.Note();
    EXPECT_NE(note.find(folder.file()), std::string::npos) << note;
    EXPECT_NE(note.find("process " + std::to_string(other.pid()) + " of user nobody"),
              std::string::npos)
        << note;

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
    EXPECT_NE(lock.Note().text.find(folder.path() + "/missing/"), std::string::npos)
        << lock.Note().text;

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

// Whatever stands under the lock's name, the refusal says which file and what it is; nothing
// behind a link is opened or written.
TEST(InstanceLock, RefusedLockFilesAreNamedAndNotFollowed) {
    LockFolder folder;
    TempDir elsewhere;
    const std::string target = elsewhere.path() + "/target";
    {
        const int fd = ::open(target.c_str(), O_CREAT | O_WRONLY, 0666);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* words;
    };
    const Case cases[] = {
        {"link to /dev/zero",
         [](const std::string& f) { ASSERT_EQ(::symlink("/dev/zero", f.c_str()), 0); },
         "is a symbolic link, not followed"},
        {"link to a file",
         [&](const std::string& f) { ASSERT_EQ(::symlink(target.c_str(), f.c_str()), 0); },
         "is a symbolic link, not followed"},
        {"dangling link",
         [](const std::string& f) { ASSERT_EQ(::symlink("/nonexistent/x", f.c_str()), 0); },
         "is a symbolic link, not followed"},
        {"FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); },
         "is a FIFO, not used"},
        {"folder", [](const std::string& f) { ASSERT_EQ(::mkdir(f.c_str(), 0777), 0); },
         "is a folder, not used"},
        {"socket",
         [](const std::string& f) { ASSERT_EQ(::mknod(f.c_str(), S_IFSOCK | 0666, 0), 0); },
         "is a socket, not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(folder.file());
        InstanceLock lock;
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(lock.Acquire(folder.path(), platform::kInstanceLockName, kLongWaitMs),
                  InstanceLockResult::kFailed);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        EXPECT_EQ(lock.Note().text, "the lock file " + folder.file() + " " + c.words)
            << lock.Note().text;
        EXPECT_EQ(lock.Note().path, folder.file());
        std::error_code ec;
        std::filesystem::remove(folder.file(), ec);
    }
    EXPECT_EQ(std::filesystem::file_size(target), 0u) << "nothing written through a link";
}

// Empty and huge regular lock files are just lock files.
TEST(InstanceLock, EmptyAndLargeLockFilesServe) {
    for (const off_t size : {off_t{0}, off_t{1} << 30}) {
        LockFolder folder;
        const int fd = ::open(folder.file().c_str(), O_CREAT | O_WRONLY, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        LockChild copy(folder.path(), kLongWaitMs);
        EXPECT_EQ(copy.Start(), InstanceLockResult::kFirstInstance) << size;
        EXPECT_EQ(copy.Note(), "");
    }
}

// Another user's plain 0644 file under the lock's name, held by nobody, stops no start: the next
// numbered lock file serves, and that other user's own start then finds the copy there.
TEST(InstanceLock, AnotherUsersUnheldLockFileDoesNotBlockTheStart) {
    ASSERT_EQ(::geteuid(), 0u) << "acting as other users needs root";
    long nobodyUid = -1, nobodyGid = -1;
    NobodyIds(nobodyUid, nobodyGid);
    // A second user the test makes up: an id no account has (root may take any).
    constexpr long kUserUid = 54321, kUserGid = 54321;
    LockFolder folder;
    const int fd = ::open(folder.file().c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, static_cast<uid_t>(nobodyUid), static_cast<gid_t>(nobodyGid)), 0);
    ::close(fd);

    LockChild mine(folder.path(), kLongWaitMs, kUserUid, kUserGid);
    ASSERT_EQ(mine.Start(), InstanceLockResult::kFirstInstance);
    const std::string fallback =
        platform::InstanceLockPath(folder.path(), platform::kInstanceLockName, 1);
    EXPECT_EQ(mine.Note(), "the lock file " + folder.file() +
                               " belongs to user nobody and is held by no process; the lock file " +
                               fallback + " is used instead");
    EXPECT_TRUE(platform::InstanceRunning(folder.path(), platform::kInstanceLockName));
    mine.Ready();

    // Its owner may open the planted file, and still meets the copy on the other file.
    LockChild planter(folder.path(), kLongWaitMs, nobodyUid, nobodyGid);
    EXPECT_EQ(planter.Start(), InstanceLockResult::kAccessDenied);
    const std::string note = planter.Note();
    EXPECT_NE(note.find(fallback), std::string::npos) << note;
    EXPECT_NE(note.find("process " + std::to_string(mine.pid()) + " of user uid 54321"),
              std::string::npos)
        << note;

    // A second copy of the same user is told of the first, as with one lock file.
    LockChild again(folder.path(), kLongWaitMs, kUserUid, kUserGid);
    EXPECT_EQ(again.Start(), InstanceLockResult::kAnotherInstance);

    mine.Quit();
    LockChild after(folder.path(), kLongWaitMs, nobodyUid, nobodyGid);
    EXPECT_EQ(after.Start(), InstanceLockResult::kFirstInstance);
}

// A record lock another user holds on the shared file: the refusal names that process and user.
TEST(InstanceLock, ALockHeldByAnotherUsersProcessIsNamed) {
    ASSERT_EQ(::geteuid(), 0u) << "acting as another user needs root";
    long uid = -1, gid = -1;
    NobodyIds(uid, gid);
    LockFolder folder;
    {
        InstanceLock creator;  // makes the shared 0666 file
        ASSERT_EQ(creator.Acquire(folder.path(), platform::kInstanceLockName, 0),
                  InstanceLockResult::kFirstInstance);
    }
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        if (::setgid(static_cast<gid_t>(gid)) != 0 || ::setuid(static_cast<uid_t>(uid)) != 0)
            ::_exit(2);
        const int fd = ::open(folder.file().c_str(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &fl) != 0) ::_exit(3);
        ::pause();
        ::_exit(0);
    }
    for (int i = 0;
         i < 500 && !platform::InstanceRunning(folder.path(), platform::kInstanceLockName); ++i)
        ::usleep(10000);
    LockChild mine(folder.path(), kLongWaitMs);
    EXPECT_EQ(mine.Start(), InstanceLockResult::kAccessDenied);
    EXPECT_EQ(mine.Note(), "the lock file " + folder.file() + " is held by process " +
                               std::to_string(holder) + " of user nobody");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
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
    const std::string note = other.Note();
    EXPECT_NE(note.find(folder.file()), std::string::npos) << note;
    EXPECT_NE(note.find("belongs to user root"), std::string::npos) << note;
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
