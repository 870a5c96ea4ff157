#include "platform/ppp/PppLinks.h"

#include <algorithm>
#include <iterator>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <net/if.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Trim.h"

namespace platform {
namespace {

// pppd options followed by a value (pppd(8)); the value is never the device.
constexpr std::string_view kOptionsWithValue[] = {"call",
                                                  "file",
                                                  "user",
                                                  "password",
                                                  "remotename",
                                                  "name",
                                                  "ipparam",
                                                  "connect",
                                                  "disconnect",
                                                  "init",
                                                  "welcome",
                                                  "pty",
                                                  "socket",
                                                  "set",
                                                  "unset",
                                                  "plugin",
                                                  "passwordfd",
                                                  "logfd",
                                                  "logfile",
                                                  "linkname",
                                                  "ip-up-script",
                                                  "ip-down-script",
                                                  "ipv6-up-script",
                                                  "ipv6-down-script",
                                                  "unit",
                                                  "ifname",
                                                  "mtu",
                                                  "mru",
                                                  "asyncmap",
                                                  "escape",
                                                  "lcp-echo-interval",
                                                  "lcp-echo-failure",
                                                  "lcp-restart",
                                                  "lcp-max-terminate",
                                                  "lcp-max-configure",
                                                  "lcp-max-failure",
                                                  "ipcp-restart",
                                                  "ipcp-max-terminate",
                                                  "ipcp-max-configure",
                                                  "ipcp-max-failure",
                                                  "pap-restart",
                                                  "pap-max-authreq",
                                                  "pap-timeout",
                                                  "chap-restart",
                                                  "chap-max-challenge",
                                                  "chap-interval",
                                                  "idle",
                                                  "maxconnect",
                                                  "holdoff",
                                                  "maxfail",
                                                  "connect-delay",
                                                  "active-filter",
                                                  "pass-filter",
                                                  "domain",
                                                  "ms-dns",
                                                  "ms-wins",
                                                  "netmask",
                                                  "record",
                                                  "callback",
                                                  "deflate",
                                                  "bsdcomp",
                                                  "kdebug",
                                                  "defaultroute-metric",
                                                  "eap-timeout"};

bool TakesValue(std::string_view arg) {
    return std::find(std::begin(kOptionsWithValue), std::end(kOptionsWithValue), arg) !=
           std::end(kOptionsWithValue);
}

std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool IsTtyPath(const std::string& p) {
    return p.rfind("/dev/tty", 0) == 0 || p.rfind("/dev/pts/", 0) == 0 ||
           p.rfind("/dev/rfcomm", 0) == 0;
}

// Interface name -> pppd pid, from the pid files of the ppp interfaces.
std::map<int, std::string> InterfacesByPid(std::map<std::string, std::int64_t>& upTimes) {
    std::map<int, std::string> out;
    DIR* d = ::opendir("/sys/class/net");
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name[0] == '.') continue;
        if (TrimEnd(ReadSmallFile("/sys/class/net/" + name + "/type"), "\n ") != "512") continue;
        const std::string pidFile = "/run/" + name + ".pid";
        const int pid = std::atoi(ReadSmallFile(pidFile).c_str());
        if (pid <= 0) continue;
        out[pid] = name;
        struct stat st;
        if (::stat(pidFile.c_str(), &st) == 0)
            upTimes[name] =
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    }
    ::closedir(d);
    return out;
}

std::string TtyFromDescriptors(int pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        const int fd = std::atoi(e->d_name);
        if (fd < 3) continue;  // standard streams may be the terminal pppd was started from
        char target[256];
        const ssize_t n = ::readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = 0;
        if (IsTtyPath(target)) {
            found = target;
            break;
        }
    }
    ::closedir(d);
    return found;
}

bool FillLink(int pid, const std::map<int, std::string>& ifs,
              const std::map<std::string, std::int64_t>& upTimes, PppLink& out) {
    const std::string base = "/proc/" + std::to_string(pid);
    if (TrimEnd(ReadSmallFile(base + "/comm"), "\n ") != "pppd") return false;
    const auto args = SplitCommandLine(ReadSmallFile(base + "/cmdline"));
    if (args.empty()) return false;
    const auto cmd = ParsePppdCommandLine({args.begin() + 1, args.end()});
    out = {};
    out.pid = pid;
    out.port = cmd.port.empty() ? TtyFromDescriptors(pid) : cmd.port;
    out.ipParam = cmd.ipParam;
    out.callName = cmd.callName;
    // A pppd of another network namespace names interfaces of that network: not ours.
    char ours[64] = {}, theirs[64] = {};
    const bool otherNet = ::readlink("/proc/self/ns/net", ours, sizeof ours - 1) > 0 &&
                          ::readlink((base + "/ns/net").c_str(), theirs, sizeof theirs - 1) > 0 &&
                          std::strcmp(ours, theirs) != 0;
    if (auto it = ifs.find(pid); it != ifs.end() && !otherNet) {
        out.interface = it->second;
        out.connected = IsInterfaceConnected(out.interface);
        if (auto t = upTimes.find(out.interface); t != upTimes.end()) out.linkUpUnixMs = t->second;
    }
    return true;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view raw) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string_view::npos) end = raw.size();
        out.emplace_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

PppdCommandLine ParsePppdCommandLine(const std::vector<std::string>& args) {
    PppdCommandLine out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (TakesValue(a)) {
            if (i + 1 >= args.size()) break;
            const std::string& v = args[++i];
            if (a == "ipparam") out.ipParam = v;
            if (a == "call") out.callName = v;
            continue;
        }
        if (!out.port.empty()) continue;
        if (a.rfind("/dev/", 0) == 0)
            out.port = a;
        else if (a.rfind("tty", 0) == 0 && a.size() > 3 && a.find('/') == std::string::npos)
            out.port = "/dev/" + a;
    }
    return out;
}

bool ReadPppLink(int pid, PppLink& out) {
    std::map<std::string, std::int64_t> upTimes;
    const auto ifs = InterfacesByPid(upTimes);
    return FillLink(pid, ifs, upTimes, out);
}

std::vector<PppLink> EnumeratePppLinks() {
    std::vector<PppLink> out;
    std::map<std::string, std::int64_t> upTimes;
    const auto ifs = InterfacesByPid(upTimes);
    DIR* d = ::opendir("/proc");
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        PppLink link;
        if (FillLink(pid, ifs, upTimes, link)) out.push_back(std::move(link));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const PppLink& a, const PppLink& b) { return a.pid < b.pid; });
    return out;
}

std::vector<PppLink> EnumeratePppLinksWithInterface() {
    std::vector<PppLink> out;
    std::map<std::string, std::int64_t> upTimes;
    const auto ifs = InterfacesByPid(upTimes);
    for (const auto& [pid, name] : ifs) {
        PppLink link;
        if (FillLink(pid, ifs, upTimes, link)) out.push_back(std::move(link));
    }
    return out;
}

bool ReadInterfaceCounters(const std::string& interface, std::uint64_t& sent,
                           std::uint64_t& received) {
    if (interface.empty() || interface.find('/') != std::string::npos) return false;
    const std::string base = "/sys/class/net/" + interface + "/statistics/";
    const std::string tx = ReadSmallFile(base + "tx_bytes"), rx = ReadSmallFile(base + "rx_bytes");
    if (tx.empty() || rx.empty()) return false;
    sent = std::strtoull(tx.c_str(), nullptr, 10);
    received = std::strtoull(rx.c_str(), nullptr, 10);
    return true;
}

bool IsInterfaceConnected(const std::string& interface) {
    if (interface.empty() || interface.size() >= IFNAMSIZ) return false;
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    ifreq req{};
    std::memcpy(req.ifr_name, interface.data(), interface.size());
    bool up = ::ioctl(s, SIOCGIFFLAGS, &req) == 0 && (req.ifr_flags & IFF_UP);
    if (up) {
        std::memset(&req, 0, sizeof req);
        std::memcpy(req.ifr_name, interface.data(), interface.size());
        req.ifr_addr.sa_family = AF_INET;
        up = ::ioctl(s, SIOCGIFADDR, &req) == 0;
    }
    ::close(s);
    return up;
}

}  // namespace platform
