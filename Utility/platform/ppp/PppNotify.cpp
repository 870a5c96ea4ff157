#include "platform/ppp/PppNotify.h"

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files/FileIo.h"

namespace platform {
namespace {

constexpr std::string_view kSocketPrefix = "zr5ka-ppp-";
constexpr std::string_view kAck = "ok";
constexpr int kMaxTreeDepth = 64;

socklen_t AbstractAddress(std::string_view name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::string full = std::string(kSocketPrefix) + std::string(name);
    std::memcpy(addr.sun_path + 1, full.data(), full.size());  // leading NUL: abstract
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + full.size());
}

bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool IsNotifyName(std::string_view name) {
    if (name.size() != 32) return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

int ParentFromStat(std::string_view line) {
    // "pid (comm) state ppid ...": comm may hold spaces and parentheses, so the last ")" ends it.
    const auto close = line.rfind(')');
    if (close == std::string_view::npos || close + 4 > line.size()) return -1;
    std::string_view rest = line.substr(close + 1);
    if (rest.size() < 4 || rest[0] != ' ' || rest[2] != ' ') return -1;
    rest.remove_prefix(3);
    const auto end = rest.find(' ');
    int ppid = -1;
    if (!ParseInt(rest.substr(0, end), ppid) || ppid < 0) return -1;
    return ppid;
}

bool IsInProcessTree(int pid, int ancestor) {
    if (ancestor <= 1) return false;
    for (int depth = 0; depth < kMaxTreeDepth && pid > 1; ++depth) {
        if (pid == ancestor) return true;
        std::string stat;
        if (ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", stat, 4096) != ReadStatus::Ok)
            return false;
        pid = ParentFromStat(stat);
    }
    return false;
}

std::string PppStateMessage(DialStep step) {
    return "state " + std::to_string(static_cast<unsigned>(step));
}

bool ParsePppNotification(std::string_view m, PppNotification& out) {
    const auto space = m.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view key = m.substr(0, space), value = m.substr(space + 1);
    if (key == "state" || key == "chat") {
        int v;
        if (!ParseInt(value, v) || v < 0) return false;
        out = {key == "state" ? PppNotification::Kind::State : PppNotification::Kind::Chat, v, {}};
        return true;
    }
    if (key == "ifname") {
        if (value.empty() || value.size() > 15) return false;
        for (char c : value)
            if (c <= ' ' || c == '/' || c > '~') return false;
        out = {PppNotification::Kind::Interface, 0, std::string(value)};
        return true;
    }
    return false;
}

PppNotifyChannel::~PppNotifyChannel() = default;

bool PppNotifyChannel::Open() {
    unsigned char raw[16];
    if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) return false;
    static const char* kHex = "0123456789abcdef";
    name_.clear();
    for (unsigned char b : raw) {
        name_ += kHex[b >> 4];
        name_ += kHex[b & 15];
    }
    fd_.Reset(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd_.valid()) return false;
    int on = 1;
    ::setsockopt(fd_.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    sockaddr_un addr;
    const socklen_t len = AbstractAddress(name_, addr);
    if (::bind(fd_.get(), reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        fd_.Reset();
        return false;
    }
    return true;
}

bool PppNotifyChannel::Receive(PppNotification& out, bool& more) {
    more = false;
    char buf[128];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    sockaddr_un from{};
    iovec iov{buf, sizeof buf};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd_.get(), &msg, MSG_DONTWAIT);
    if (n < 0) return false;
    more = true;
    int sender = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_CREDENTIALS) continue;
        ucred cred;
        std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
        sender = cred.pid;
    }
    if (!IsInProcessTree(sender, trusted_)) {
        if (!forgerySaid_)
            std::fprintf(stderr,
                         "zr5ka: ignored a dial notification from process %d, outside the "
                         "dial's pppd %d\n",
                         sender, trusted_);
        forgerySaid_ = true;
        return false;
    }
    if (msg.msg_namelen > offsetof(sockaddr_un, sun_path))
        ::sendto(fd_.get(), kAck.data(), kAck.size(), MSG_DONTWAIT,
                 reinterpret_cast<sockaddr*>(&from), msg.msg_namelen);
    return ParsePppNotification(std::string_view(buf, static_cast<std::size_t>(n)), out);
}

bool SendPppNotification(std::string_view name, std::string_view message, int waitMs) {
    if (!IsNotifyName(name)) return false;
    const UniqueFd fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return false;
    // An address of our own (autobind), for the acknowledgement.
    sa_family_t family = AF_UNIX;
    bool ok = ::bind(fd.get(), reinterpret_cast<sockaddr*>(&family), sizeof family) == 0;
    sockaddr_un addr;
    const socklen_t len = AbstractAddress(name, addr);
    ok = ok && ::sendto(fd.get(), message.data(), message.size(), 0,
                        reinterpret_cast<sockaddr*>(&addr), len) ==
                   static_cast<ssize_t>(message.size());
    if (ok) {
        pollfd p{fd.get(), POLLIN, 0};
        char ack[8];
        ok = ::poll(&p, 1, waitMs) == 1 && ::recv(fd.get(), ack, sizeof ack, MSG_DONTWAIT) > 0;
    }
    return ok;
}

}  // namespace platform
