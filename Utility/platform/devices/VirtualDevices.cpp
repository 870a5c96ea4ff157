#include "platform/devices/VirtualDevices.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/files/FileIo.h"

namespace platform {

namespace {

constexpr std::size_t kMaxDeviceFileBytes = 64 * 1024;
constexpr std::size_t kMaxIdLength = 200;  // the system's longest device id
constexpr std::size_t kMaxIds = 64;

// Another user could announce a card through a folder or file they own or may write: only the
// user's own or root's, written by no one else, is believed.
bool TrustedOwnerAndMode(const struct stat& st) {
    return (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Reads the regular file name of the folder dirFd, when trusted and not too large; its status
// (for the time it was written) in st.
bool ReadTrustedFile(int dirFd, const std::string& name, std::string& text, struct stat& st) {
    const int fd =
        ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && TrustedOwnerAndMode(st) &&
              static_cast<std::size_t>(st.st_size) <= kMaxDeviceFileBytes;
    text.clear();
    char buf[8192];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kMaxDeviceFileBytes) ok = false;
    }
    ::close(fd);
    return ok;
}
constexpr std::size_t kMaxNameLength = 128;
constexpr std::size_t kMaxSocketPath = 107;

bool PlainText(std::string_view s, std::size_t maxLength) {
    if (s.empty() || s.size() > maxLength) return false;
    return std::none_of(s.begin(), s.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// '#' separates the parts of an interface name, so no id may hold one.
bool ValidId(std::string_view s) {
    return PlainText(s, kMaxIdLength) && s.find('#') == std::string_view::npos;
}

bool AddId(std::vector<std::string>& ids, std::string_view value) {
    if (!ValidId(value) || ids.size() >= kMaxIds) return false;
    ids.emplace_back(value);
    return true;
}

bool ProcessGone(long pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool StampPort(const std::string& port, PortStamp& stamp) {
    struct stat st;
    if (::stat(port.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    stamp.fileSystem = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.device = st.st_rdev;
    stamp.changedSec = st.st_ctim.tv_sec;
    stamp.changedNsec = st.st_ctim.tv_nsec;
    return true;
}

// The announcing program makes its port before it writes the file naming it, so a port that
// is newer than the file is not the one the file was written for.
bool NewerThan(const PortStamp& port, const struct timespec& fileWritten) {
    if (port.changedSec != fileWritten.tv_sec) return port.changedSec > fileWritten.tv_sec;
    return port.changedNsec > fileWritten.tv_nsec;
}

}  // namespace

bool ParseDeviceFile(std::string_view text, VirtualDevice& out) {
    out = VirtualDevice();
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto nl = text.find('\n');
        if (nl == std::string_view::npos)
            return false;  // a last line without its end: half written
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(nl + 1);
    }
    if (lines.size() < 2 || lines.front() != kDeviceFileHeader || lines.back() != "end")
        return false;
    bool removable = false;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty() || line.front() == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "instance") {
            if (!ValidId(value) || !out.modem.instanceId.empty()) return false;
            out.modem.instanceId = value;
        } else if (key == "hardware_id") {
            if (!AddId(out.modem.hardwareIds, value)) return false;
        } else if (key == "port") {
            if (!PlainText(value, 4096) || value.front() != '/') return false;
            out.modem.portName = value;
        } else if (key == "modem_name") {
            if (!PlainText(value, kMaxNameLength)) return false;
            out.modem.modemName = value;
        } else if (key == "removable") {
            if (value != "0" && value != "1") return false;
            removable = value == "1";
        } else if (key == "controller_instance") {
            if (!ValidId(value) || !out.controller.instanceId.empty()) return false;
            out.controller.instanceId = value;
        } else if (key == "controller_hardware_id") {
            if (!AddId(out.controller.hardwareIds, value)) return false;
        } else if (key == "pid") {
            if (value.empty() || value.size() > 9 || value.front() == '0' ||
                value.find_first_not_of("0123456789") != std::string_view::npos)
                return false;
            out.pid = std::stol(std::string(value));
        } else if (key == "eject") {
            if (!PlainText(value, kMaxSocketPath) || value.front() != '/') return false;
            out.modem.ejectChannel = value;
        }
    }
    if (out.modem.instanceId.empty() || out.modem.hardwareIds.empty()) return false;
    out.hasController = !out.controller.instanceId.empty() || !out.controller.hardwareIds.empty();
    if (out.hasController &&
        (out.controller.instanceId.empty() || out.controller.hardwareIds.empty()))
        return false;
    out.modem.removable = removable;
    out.modem.disableable = !out.modem.ejectChannel.empty();
    if (out.hasController) {
        out.controller.removable = removable;
        out.controller.disableable = out.modem.disableable;
        out.controller.ejectChannel = out.modem.ejectChannel;
    }
    return true;
}

std::string FormatDeviceFile(const VirtualDevice& device) {
    std::string text(kDeviceFileHeader);
    text += "\ninstance=" + device.modem.instanceId + "\n";
    for (const auto& id : device.modem.hardwareIds) text += "hardware_id=" + id + "\n";
    if (!device.modem.portName.empty()) text += "port=" + device.modem.portName + "\n";
    if (!device.modem.modemName.empty()) text += "modem_name=" + device.modem.modemName + "\n";
    text += std::string("removable=") + (device.modem.removable ? "1" : "0") + "\n";
    if (device.hasController) {
        text += "controller_instance=" + device.controller.instanceId + "\n";
        for (const auto& id : device.controller.hardwareIds)
            text += "controller_hardware_id=" + id + "\n";
    }
    if (!device.modem.ejectChannel.empty()) text += "eject=" + device.modem.ejectChannel + "\n";
    if (device.pid > 0) text += "pid=" + std::to_string(device.pid) + "\n";
    return text + "end\n";
}

std::string VirtualDeviceFolder() {
    const char* dir = std::getenv("ZR5KA_DEVICE_DIR");
    if (dir && *dir) return dir;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') return std::string(runtime) + "/zr5ka/devices";
    return "/tmp/zr5ka-" + std::to_string(::geteuid()) + "/devices";
}

bool ReadVirtualDevices(const std::string& folder, std::vector<VirtualDevice>& out) {
    out.clear();
    // The folder and each file are looked at through what was opened (never a link), so a
    // folder or file swapped after the check is not read in its place.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return false;
    struct stat st;
    if (::fstat(dirFd, &st) != 0 || !S_ISDIR(st.st_mode) || !TrustedOwnerAndMode(st)) {
        ::close(dirFd);
        return false;
    }
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.' || name.size() <= kDeviceFileSuffix.size() ||
            name.substr(name.size() - kDeviceFileSuffix.size()) != kDeviceFileSuffix)
            continue;
        names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const std::string path = folder + "/" + name;
        std::string text;
        struct stat file;
        if (!ReadTrustedFile(::dirfd(dir), name, text, file)) continue;
        VirtualDevice device;
        if (!ParseDeviceFile(text, device)) continue;
        if (!device.modem.portName.empty()) {
            // The file's time as read: a file replaced meanwhile is only newer, and its own
            // change is read again at the next scan.
            if (!StampPort(device.modem.portName, device.port) ||
                NewerThan(device.port, file.st_mtim))
                continue;
        }
        if (ProcessGone(device.pid)) continue;
        device.modem.deviceFile = path;
        device.controller.deviceFile = path;
        out.push_back(std::move(device));
    }
    ::closedir(dir);
    return true;
}

bool EnsureVirtualDeviceFolder(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') return false;
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
