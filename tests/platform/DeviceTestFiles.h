#pragma once
// Helpers of the device tests: a pseudo-terminal to stand for a modem port, device files.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/devices/VirtualDevices.h"

// A pseudo-terminal; its subordinate side is a port that exists while this object lives.
class TestPty {
public:
    TestPty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        char name[128];
        if (::ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("ptsname");
        path_ = name;
    }
    ~TestPty() { Close(); }
    TestPty(const TestPty&) = delete;
    TestPty& operator=(const TestPty&) = delete;
    const std::string& path() const { return path_; }
    void Close() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string path_;
};

inline platform::VirtualDevice TestCardDevice(const std::string& port, const std::string& tag) {
    platform::VirtualDevice d;
    d.modem.instanceId = "USB\\VID_1209&PID_0007&MI_00\\SIM&" + tag;
    d.modem.hardwareIds = {"USB\\Vid_1209&Pid_0007&Rev_0100&MI_00", "USB\\Vid_1209&Pid_0007&MI_00"};
    d.modem.portName = port;
    d.modem.modemName = "VOLANTE ZR5KA Modem";
    d.modem.removable = true;
    d.hasController = true;
    d.controller.instanceId = "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43\\SIM&" + tag;
    d.controller.hardwareIds = {"PCI\\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43",
                                "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209"};
    return d;
}

// Written in place (not atomically), as a careless or interrupted writer would.
inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Written as the announcing program writes: a hidden temporary file renamed into place.
inline void WriteDeviceFile(const std::string& folder, const std::string& name,
                            const platform::VirtualDevice& device) {
    const std::string tmp = folder + "/." + name + ".tmp";
    WriteText(tmp, platform::FormatDeviceFile(device));
    if (::rename(tmp.c_str(), (folder + "/" + name).c_str()) != 0)
        throw std::runtime_error("rename");
}

// Points the link at path (made or replaced in one step), as the announcing program's fixed port
// name points at the pseudo-terminal it has now.
inline void PointLink(const std::string& link, const std::string& path) {
    const std::string tmp = link + ".new";
    ::unlink(tmp.c_str());
    if (::symlink(path.c_str(), tmp.c_str()) != 0 || ::rename(tmp.c_str(), link.c_str()) != 0)
        throw std::runtime_error("link");
}

// Waits until the clock tick that device nodes take their times from has passed the file's last
// write: a port made from then on is newer than the file. (Two ports made at one path within one
// tick cannot be told apart.) False when the clock did not move for a second.
inline bool WaitForTickAfter(const std::string& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return false;
    for (int i = 0; i < 1000; ++i) {
        timespec now;
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > st.st_mtim.tv_sec ||
            (now.tv_sec == st.st_mtim.tv_sec && now.tv_nsec > st.st_mtim.tv_nsec))
            return true;
        ::usleep(1000);
    }
    return false;
}
