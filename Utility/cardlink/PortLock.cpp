#include "cardlink/PortLock.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cardlink {

namespace {

std::string ResolvedPath(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    return path;
}

// The owner's pid from a lock file: ASCII (the usual form) or a binary int (the old one).
int ReadLockPid(const std::string& file) {
    // O_NOFOLLOW makes the open fail when the lock name is itself a symbolic link.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    char buf[64] = {};
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return 0;
    if (n == sizeof(int)) {
        int pid;
        std::memcpy(&pid, buf, sizeof pid);
        return pid;
    }
    return std::atoi(buf);
}

// A process that ended but was not reaped yet (pppd killed while its parent lives on, or the
// parent killed too and init not come to it yet) still answers kill(pid, 0), yet holds no port.
bool Zombie(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // "pid (comm) S ...": the state follows the last ')' (the name may hold one).
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

bool ProcessAlive(int pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM) && !Zombie(pid);
}

// Writes our pid into a temporary file and links it to the lock name, so that the lock never
// appears half written.
int CreateLock(const std::string& lockDir, const std::string& lockFile) {
    std::string tmpl = lockDir + "/.LTMP.XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return errno;
    char text[16];
    const int len = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
    // mkstemp creates the file with mode 0600; 0644 lets other users' programs read the id.
    const bool written = ::fchmod(fd, 0644) == 0 && ::write(fd, text, len) == len;
    ::close(fd);
    int err = written ? 0 : EIO;
    // link fails with EEXIST when the name is taken, where a rename would replace the other
    // program's lock.
    if (written && ::link(tmpl.c_str(), lockFile.c_str()) != 0) err = errno;
    ::unlink(tmpl.c_str());
    return err;
}

}  // namespace

std::string PortLockName(const std::string& devicePath) {
    const std::size_t slash = devicePath.rfind('/');
    return "LCK.." + (slash == std::string::npos ? devicePath : devicePath.substr(slash + 1));
}

PortLockStatus AcquirePortLock(const std::string& lockDir, const std::string& devicePath,
                               std::string& lockFile) {
    const std::string file = lockDir + "/" + PortLockName(ResolvedPath(devicePath));
    for (int round = 0; round < 2; ++round) {
        const int err = CreateLock(lockDir, file);
        if (err == 0) {
            lockFile = file;
            return PortLockStatus::Taken;
        }
        if (err != EEXIST) return PortLockStatus::Unavailable;
        if (ProcessAlive(ReadLockPid(file))) return PortLockStatus::Busy;
        ::unlink(file.c_str());  // stale: its owner is gone
    }
    return PortLockStatus::Busy;
}

void ReleasePortLock(const std::string& lockFile) {
    if (lockFile.empty()) return;
    // The id is checked again so that a lock since taken by another process stays.
    if (ReadLockPid(lockFile) == static_cast<int>(::getpid())) ::unlink(lockFile.c_str());
}

}  // namespace cardlink
