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

constexpr int kFallbackFolders = 3;

// A folder that only this user can use: created when missing, refused (with the reason) when it
// is a link or no folder, someone else owns it, or its mode is other than 0700.
bool PrivateFolder(const std::string& dir, std::string& why) {
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        why = std::string("cannot be made: ") + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        why = "is a symbolic link";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        why = "belongs to uid " + std::to_string(st.st_uid);
        return false;
    }
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        why = std::string("has mode ") + mode + ", not 0700";
        return false;
    }
    return true;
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

SessionChannelPlace SessionChannelPlaceIn(const std::string& base, const std::string& windowClass) {
    SessionChannelPlace place;
    for (int i = 0; i <= kFallbackFolders; ++i) {
        const std::string folder = i == 0 ? base : base + "." + std::to_string(i);
        std::string why;
        if (PrivateFolder(folder, why)) {
            place.path = folder + "/" + windowClass + ".sock";
            if (!place.note.empty()) place.note += "; the private folder " + folder + " is used";
            return place;
        }
        if (!place.note.empty()) place.note += "; ";
        place.note += "the channel folder " + folder + " " + why;
    }
    place.note += "; no private folder is left: a second copy cannot reach this one";
    return place;
}

SessionChannelPlace FindSessionChannel(const std::string& windowClass) {
    std::string base;
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt) {
        base = std::string(rt) + "/zr5ka";
    } else {
        base = "/tmp/zr5ka-" + std::to_string(::geteuid());
    }
    return SessionChannelPlaceIn(base, windowClass);
}

std::string SessionChannelPath(const std::string& windowClass) {
    return FindSessionChannel(windowClass).path;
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
