#include "platform/devices/DeviceMonitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/Event.h"
#include "platform/devices/UdevSystemRecord.h"
#include "platform/devices/VirtualDevices.h"

namespace platform {

namespace {

constexpr auto kRescanInterval = std::chrono::milliseconds(1000);

}  // namespace

struct DeviceMonitor::Udev {
    std::unique_ptr<UdevSource> source;
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    ~Udev() {
        if (monitor) udev_monitor_unref(monitor);
        if (context) udev_unref(context);
    }
};

DeviceMonitor::DeviceMonitor() : DeviceMonitor(VirtualDeviceFolder(), true) {}

DeviceMonitor::DeviceMonitor(std::string virtualFolder, bool useUdev)
    : folder_(std::move(virtualFolder)), useUdev_(useUdev) {}

DeviceMonitor::~DeviceMonitor() {
    if (inotifyFd_ >= 0) ::close(inotifyFd_);
    if (timerFd_ >= 0) ::close(timerFd_);
}

bool DeviceMonitor::WatchingUdev() const {
    return udev_ && udev_->monitor;
}

bool DeviceMonitor::Start() {
    if (useUdev_) {
        auto u = std::make_unique<Udev>();
        u->source = MakeSystemUdevSource();
        u->context = udev_new();
        if (u->source && u->context) {
            // Without a udev daemon nobody relays events; the kernel's own still arrive.
            const char* origin = ::access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel";
            u->monitor = udev_monitor_new_from_netlink(u->context, origin);
            if (u->monitor &&
                (udev_monitor_filter_add_match_subsystem_devtype(u->monitor, "tty", nullptr) < 0 ||
                 udev_monitor_enable_receiving(u->monitor) < 0)) {
                udev_monitor_unref(u->monitor);
                u->monitor = nullptr;
            }
            // Watch first, then take the present ports, so nothing falls between the two.
            if (u->monitor) tracker_.SeedReal(*u->source);
        }
        udev_ = std::move(u);
    }
    WatchFolder();
    timerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    std::vector<VirtualDevice> present;
    ReadVirtualDevices(folder_, present);
    tracker_.SeedVirtual(present);
    ArmRescan(!present.empty());
    lastScan_ = std::chrono::steady_clock::now();
    return WatchingUdev() || WatchingFolder();
}

void DeviceMonitor::WatchFolder() {
    if (inotifyFd_ >= 0) ::close(inotifyFd_);
    inotifyFd_ = -1;
    if (!EnsureVirtualDeviceFolder(folder_)) return;
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;
    const std::uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                               IN_CREATE | IN_DELETE_SELF | IN_MOVE_SELF;
    if (::inotify_add_watch(fd, folder_.c_str(), mask) < 0) {
        ::close(fd);
        return;
    }
    inotifyFd_ = fd;
}

std::vector<int> DeviceMonitor::Fds() const {
    std::vector<int> fds;
    if (WatchingUdev()) fds.push_back(udev_monitor_get_fd(udev_->monitor));
    if (inotifyFd_ >= 0) fds.push_back(inotifyFd_);
    if (inotifyFd_ >= 0 && timerFd_ >= 0) fds.push_back(timerFd_);
    return fds;
}

void DeviceMonitor::ReadUdev(std::vector<DeviceEvent>& out) {
    if (!WatchingUdev()) return;
    while (udev_device* dev = udev_monitor_receive_device(udev_->monitor)) {
        const char* action = udev_device_get_action(dev);
        UdevDevice record;
        FillUdevRecord(dev, record);
        udev_device_unref(dev);
        if (action) tracker_.OnUdevEvent(*udev_->source, action, record, out);
    }
}

void DeviceMonitor::ScanFolder(std::vector<DeviceEvent>& out) {
    std::vector<VirtualDevice> present;
    ReadVirtualDevices(folder_, present);
    tracker_.OnVirtualScan(present, out);
    lastScan_ = std::chrono::steady_clock::now();
    ArmRescan(!present.empty());
}

void DeviceMonitor::ArmRescan(bool on) {
    // Only a virtual device can vanish without a word (its program killed); without one the
    // monitor wakes nobody up while the machine idles.
    if (timerFd_ < 0 || on == rescanArmed_) return;
    const itimerspec every = on ? itimerspec{{1, 0}, {1, 0}} : itimerspec{};
    ::timerfd_settime(timerFd_, 0, &every, nullptr);
    rescanArmed_ = on;
}

void DeviceMonitor::Read(std::vector<DeviceEvent>& out) {
    ReadUdev(out);
    if (timerFd_ >= 0) {
        std::uint64_t expirations;
        while (::read(timerFd_, &expirations, sizeof expirations) > 0) {
        }
    }
    bool changed = false, folderGone = false;
    if (inotifyFd_ >= 0) {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            ssize_t n = ::read(inotifyFd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            changed = true;
            for (char* p = buf; p < buf + n;) {
                auto* ev = reinterpret_cast<inotify_event*>(p);
                if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) folderGone = true;
                p += sizeof(inotify_event) + ev->len;
            }
        }
    }
    if (folderGone || (inotifyFd_ < 0 && !folder_.empty())) WatchFolder();
    if (changed || std::chrono::steady_clock::now() - lastScan_ >= kRescanInterval) ScanFolder(out);
}

bool DeviceMonitor::Wait(int timeoutMs, std::vector<DeviceEvent>& out) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        Read(out);
        if (!out.empty()) return true;
        int left = kInfinite;
        if (timeoutMs != kInfinite) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
            if (spent >= timeoutMs) return true;
            left = timeoutMs - static_cast<int>(spent);
        }
        const int slice = left == kInfinite || left > 1000 ? 1000 : left;
        std::vector<pollfd> fds;
        for (int fd : Fds()) fds.push_back({fd, POLLIN, 0});
        int r = ::poll(fds.data(), fds.size(), slice);
        if (r < 0 && errno != EINTR) return false;
        if (r < 0) return true;  // interrupted: the caller decides whether to go on
    }
}

}  // namespace platform
