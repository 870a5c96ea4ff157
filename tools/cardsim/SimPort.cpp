#include "SimPort.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace cardsim {

bool SimPort::Create(const std::string& linkPath, std::string& error) {
    Destroy();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128] = {};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        error = std::string("pseudo-terminal: ") + std::strerror(errno);
        Destroy();
        return false;
    }
    ptyPath_ = name;
    if (!SetRaw()) {
        error = std::string("pseudo-terminal slave: ") + std::strerror(errno);
        Destroy();
        return false;
    }
    WatchOpenings();
    if (linkPath.empty()) return true;

    struct stat st {};
    if (::lstat(linkPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = linkPath + " exists and is not a symbolic link";
        Destroy();
        return false;
    }
    // A new link replaces the old one in one step.
    const std::string tmp = linkPath + ".new." + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    if (::symlink(name, tmp.c_str()) != 0 || ::rename(tmp.c_str(), linkPath.c_str()) != 0) {
        error = "link " + linkPath + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        Destroy();
        return false;
    }
    linkPath_ = linkPath;
    return true;
}

bool SimPort::SetRaw() {
    // Opened once and closed: a master whose slave was never opened reports no hang-up, so
    // the line would look held until its first user came and went.
    const int slave = ::open(ptyPath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios tio{};
    const bool ok = slave >= 0 && ::tcgetattr(slave, &tio) == 0;
    if (ok) {
        // Raw: no echo of what the user sends back to us, no line editing. The settings stay
        // with the pseudo-terminal for every later user.
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B115200);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    const int why = errno;
    if (slave >= 0) ::close(slave);
    errno = why;
    return ok;
}

void SimPort::WatchOpenings() {
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 && ::inotify_add_watch(watch_, ptyPath_.c_str(), IN_OPEN) >= 0) return;
    std::fprintf(stderr, "zr5ka-cardsim: cannot watch %s for openings (%s); looking often instead\n",
                 ptyPath_.c_str(), std::strerror(errno));
    if (watch_ >= 0) ::close(watch_);
    watch_ = -1;
}

LineLook SimPort::Look() {
    LineLook look;
    if (master_ < 0) return look;
    // The openings first: one that comes between the two is then seen as the line held.
    char events[1024];
    while (watch_ >= 0 && ::read(watch_, events, sizeof events) > 0) look.openSeen = true;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) {
        look.hungUp = (p.revents & POLLHUP) != 0;
        look.bytesWaiting = (p.revents & POLLIN) != 0;
    }
    return look;
}

void SimPort::Destroy() {
    if (!linkPath_.empty()) {
        char target[256] = {};
        const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
        if (n > 0 && ptyPath_ == std::string(target, static_cast<std::size_t>(n)))
            ::unlink(linkPath_.c_str());
        linkPath_.clear();
    }
    if (watch_ >= 0) ::close(watch_);
    if (master_ >= 0) ::close(master_);
    watch_ = master_ = -1;
    ptyPath_.clear();
}

}  // namespace cardsim
