#pragma once
// Arrival and removal of modem interfaces, as device-interface notifications: a udev monitor for
// real devices and an inotify watch of the virtual device folder. The monitor has no thread of
// its own: its owner polls Fds() (or calls Wait) and takes the events with Read.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/DeviceEventTracker.h"
#include "platform/devices/Devices.h"

namespace platform {

class DeviceMonitor {
public:
    // The system's udev and VirtualDeviceFolder().
    DeviceMonitor();
    // Only the given virtual device folder, and udev when useUdev is set.
    DeviceMonitor(std::string virtualFolder, bool useUdev);
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    // Starts watching; the devices present now give no events. False when nothing can be
    // watched at all.
    bool Start();
    bool WatchingUdev() const;
    bool WatchingFolder() const { return inotifyFd_ >= 0; }
    const std::string& Folder() const { return folder_; }

    // The descriptors to poll for input. One is a timer that fires every second while the
    // folder is watched, so that an owner who reads only when a descriptor is ready still has
    // the folder read again (see Read).
    std::vector<int> Fds() const;
    // Appends the events pending now, without blocking. The folder is also read again when it
    // was last read a second ago or more, so that a device whose port vanished without its
    // file being removed is still reported gone.
    void Read(std::vector<DeviceEvent>& out);
    // Waits up to timeoutMs for events (kInfinite: no bound); false when polling fails.
    bool Wait(int timeoutMs, std::vector<DeviceEvent>& out);

private:
    struct Udev;
    void WatchFolder();
    void ScanFolder(std::vector<DeviceEvent>& out);
    void ArmRescan(bool on);
    void ReadUdev(std::vector<DeviceEvent>& out);

    std::string folder_;
    bool useUdev_;
    std::unique_ptr<Udev> udev_;
    int inotifyFd_ = -1;
    int timerFd_ = -1;
    bool rescanArmed_ = false;
    DeviceEventTracker tracker_;
    std::chrono::steady_clock::time_point lastScan_{};
};

}  // namespace platform
