#include "platform/process/SessionChannel.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A folder that only this user can use: created when missing, refused when someone else owns it
// or others may write into it.
bool PrivateFolder(const std::string& dir) {
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0;
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    return true;
}

int ConnectTo(const std::string& path) {
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PeerIsTrusted(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == ::geteuid() || cred.uid == 0;
}

}  // namespace

std::string SessionChannelPath(const std::string& windowClass) {
    std::string base;
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt) {
        base = std::string(rt) + "/zr5ka";
    } else {
        base = "/tmp/zr5ka-" + std::to_string(::geteuid());
    }
    if (!PrivateFolder(base)) return {};
    return base + "/" + windowClass + ".sock";
}

std::string FormatWindowMessage(const WindowMessage& m) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "MSG %" PRIu32 " %" PRId64 " %" PRId64 "\n", m.message, m.wParam,
                  m.lParam);
    return buf;
}

bool ParseWindowMessage(const std::string& line, WindowMessage& m) {
    unsigned long long msg = 0;
    long long w = 0, l = 0;
    char tail = 0;
    if (std::sscanf(line.c_str(), "MSG %llu %lld %lld%c", &msg, &w, &l, &tail) < 3) return false;
    if (tail != 0 && tail != '\n') return false;
    if (msg > 0xFFFFFFFFull) return false;
    m = {static_cast<std::uint32_t>(msg), w, l};
    return true;
}

SessionChannelServer::~SessionChannelServer() {
    Close();
}

bool SessionChannelServer::Listen(const std::string& path) {
    Close();
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) return false;
    int probe = ConnectTo(path);
    if (probe >= 0) {  // someone listens already
        ::close(probe);
        return false;
    }
    ::unlink(path.c_str());  // a socket left by a copy that died
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return false;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd_, 8) != 0) {
        Close();
        return false;
    }
    path_ = path;
    return true;
}

void SessionChannelServer::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(path_.c_str());
    }
    path_.clear();
}

std::vector<WindowMessage> SessionChannelServer::TakeMessages() {
    std::vector<WindowMessage> out;
    if (fd_ < 0) return out;
    for (int i = 0; i < 16; ++i) {
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) break;
        if (PeerIsTrusted(c)) {
            // A sender writes its lines and closes; wait briefly for them, never long.
            std::string data;
            char buf[512];
            pollfd p{c, POLLIN, 0};
            while (data.size() < 4096 && ::poll(&p, 1, 200) == 1) {
                ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                data.append(buf, static_cast<std::size_t>(n));
            }
            std::size_t pos = 0;
            for (std::size_t nl; (nl = data.find('\n', pos)) != std::string::npos; pos = nl + 1) {
                WindowMessage m;
                if (ParseWindowMessage(data.substr(pos, nl - pos + 1), m)) out.push_back(m);
            }
        }
        ::close(c);
    }
    return out;
}

bool PostSessionMessage(const std::string& path, const WindowMessage& m) {
    int fd = ConnectTo(path);
    if (fd < 0) return false;
    const std::string line = FormatWindowMessage(m);
    bool ok =
        ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return ok;
}

}  // namespace platform
