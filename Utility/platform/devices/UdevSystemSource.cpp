// The system's udev through libudev. Without a running udev daemon libudev still reads sysfs,
// so the kernel's own properties are there; the ones udev rules add (ID_VENDOR, ...) are not.
#include <libudev.h>
#include <unistd.h>

#include <algorithm>

#include "platform/devices/UdevRecord.h"

namespace platform {

namespace {

void FillRecord(udev_device* dev, UdevDevice& out) {
    out = UdevDevice();
    auto text = [](const char* s) { return s ? std::string(s) : std::string(); };
    out.syspath = text(udev_device_get_syspath(dev));
    out.sysname = text(udev_device_get_sysname(dev));
    out.subsystem = text(udev_device_get_subsystem(dev));
    out.devtype = text(udev_device_get_devtype(dev));
    out.devnode = text(udev_device_get_devnode(dev));
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(dev)) {
        const char* name = udev_list_entry_get_name(entry);
        if (name) out.properties[name] = text(udev_list_entry_get_value(entry));
    }
    // Only USB and PCI attributes are ever looked at; a tty's would be read in vain.
    if (out.subsystem != "usb" && out.subsystem != "pci") return;
    for (const auto& attr : UdevAttributesOfInterest()) {
        if (const char* v = udev_device_get_sysattr_value(dev, attr.c_str())) {
            std::string value(v);
            while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
                value.pop_back();
            out.attributes[attr] = value;
        } else if (::access((out.syspath + "/" + attr).c_str(), F_OK) == 0) {
            out.attributes[attr] = "";  // exists but cannot be read (write-only, as "remove")
        }
    }
}

class SystemUdevSource : public UdevSource {
public:
    explicit SystemUdevSource(udev* u) : udev_(u) {}
    ~SystemUdevSource() override { udev_unref(udev_); }
    SystemUdevSource(const SystemUdevSource&) = delete;
    SystemUdevSource& operator=(const SystemUdevSource&) = delete;

    bool List(const std::string& subsystem, std::vector<UdevDevice>& out) override {
        out.clear();
        udev_enumerate* e = udev_enumerate_new(udev_);
        if (!e) return false;
        bool ok = udev_enumerate_add_match_subsystem(e, subsystem.c_str()) >= 0 &&
                  udev_enumerate_scan_devices(e) >= 0;
        if (ok) {
            udev_list_entry* entry;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
                const char* path = udev_list_entry_get_name(entry);
                if (!path) continue;
                // A device may go away between the scan and this read; it is then left out.
                udev_device* dev = udev_device_new_from_syspath(udev_, path);
                if (!dev) continue;
                out.emplace_back();
                FillRecord(dev, out.back());
                udev_device_unref(dev);
            }
        }
        udev_enumerate_unref(e);
        std::sort(out.begin(), out.end(),
                  [](const UdevDevice& a, const UdevDevice& b) { return a.syspath < b.syspath; });
        return ok;
    }

    bool Get(const std::string& syspath, UdevDevice& out) override {
        udev_device* dev = udev_device_new_from_syspath(udev_, syspath.c_str());
        if (!dev) return false;
        FillRecord(dev, out);
        udev_device_unref(dev);
        return true;
    }

private:
    udev* udev_;
};

}  // namespace

std::unique_ptr<UdevSource> MakeSystemUdevSource() {
    udev* u = udev_new();
    if (!u) return nullptr;
    return std::make_unique<SystemUdevSource>(u);
}

// Shared with the device monitor, which receives udev_device objects of its own.
void FillUdevRecord(udev_device* dev, UdevDevice& out) {
    FillRecord(dev, out);
}

}  // namespace platform
