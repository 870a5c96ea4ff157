#include "SimPort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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
    if (!OpenSlave()) {
        error = std::string("pseudo-terminal slave: ") + std::strerror(errno);
        Destroy();
        return false;
    }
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

bool SimPort::OpenSlave() {
    slave_ = ::open(ptyPath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios tio{};
    if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0) return false;
    // Raw: no echo of what the user sends back to us, no line editing.
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B115200);
    ::tcsetattr(slave_, TCSANOW, &tio);
    return true;
}

void SimPort::LetGo() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
}

void SimPort::Hold() {
    if (master_ >= 0 && slave_ < 0 && !OpenSlave() && slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

void SimPort::Destroy() {
    if (!linkPath_.empty()) {
        char target[256] = {};
        const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
        if (n > 0 && ptyPath_ == std::string(target, static_cast<std::size_t>(n)))
            ::unlink(linkPath_.c_str());
        linkPath_.clear();
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
    ptyPath_.clear();
}

}  // namespace cardsim
