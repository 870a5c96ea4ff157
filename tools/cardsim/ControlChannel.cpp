/*
 * Carries one text command and its one-line reply over a Unix stream socket. The listening side
 * gets a descriptor whose accept does not block; the client side connects, sends the command,
 * collects the reply and turns it into an exit status. The client finds the socket through
 * ControlSocketPath, so the listener has to be given the path that the same function makes.
 */
#include "ControlChannel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace cardsim {

namespace {
constexpr int kReplyTimeoutMs = 30000;

bool MakeAddress(const std::string& path, sockaddr_un& addr, std::string& error) {
    addr = {};
    addr.sun_family = AF_UNIX;
    // Equality is refused too, as the copy needs room for the closing zero: a 108-byte sun_path
    // takes at most 107 characters.
    if (path.size() >= sizeof addr.sun_path) {
        error = "control socket path too long: " + path;
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}
}  // namespace

std::string ControlSocketPath(const std::string& linkPath) {
    return linkPath + ".ctl";
}

int ListenControl(const std::string& path, std::string& error) {
    sockaddr_un addr;
    if (!MakeAddress(path, addr, error)) return -1;
    struct stat st {};
    // A socket file left by an ended process would make bind fail, so it is removed first; any
    // other kind of file stays untouched.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = path + " exists and is not a socket";
            return -1;
        }
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 8) != 0) {
        error = "control socket " + path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return -1;
    }
    ::chmod(path.c_str(), 0600);
    return fd;
}

int RunControlClient(const std::string& linkPath, const std::string& command) {
    std::string error;
    sockaddr_un addr;
    if (!MakeAddress(ControlSocketPath(linkPath), addr, error)) {
        std::fprintf(stderr, "zr5ka-cardsim: %s\n", error.c_str());
        return 2;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "zr5ka-cardsim: no card at %s: %s\n", linkPath.c_str(),
                     std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return 2;
    }
    const std::string line = command + "\n";
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
        ::close(fd);
        return 2;
    }
    std::string reply;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, kReplyTimeoutMs) == 1 && ::read(fd, &c, 1) == 1 && c != '\n') reply += c;
    ::close(fd);
    std::printf("%s\n", reply.c_str());
    // "OK ejected" gives 0 and "ERROR ..." gives 1; an empty reply, as after a timeout or an early
    // close, gives 2.
    return reply.rfind("OK", 0) == 0 ? 0 : (reply.empty() ? 2 : 1);
}

}  // namespace cardsim
