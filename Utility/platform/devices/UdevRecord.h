#pragma once
// One udev device as the devices layer reads it, and the source it reads devices from: the
// system's udev, or property sets recorded from it (tests, tools).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct UdevDevice {
    std::string syspath;  // "/sys/devices/..."
    std::string sysname;
    std::string subsystem;
    std::string devtype;
    std::string devnode;  // "/dev/ttyUSB0", empty when the device has no node
    std::map<std::string, std::string, std::less<>> properties;
    // The sysfs attributes the layer looks at; a write-only one that exists is present as "".
    std::map<std::string, std::string, std::less<>> attributes;

    std::string Property(std::string_view key) const;
    std::string Attribute(std::string_view key) const;
    bool HasAttribute(std::string_view key) const { return attributes.count(key) != 0; }
};

class UdevSource {
public:
    virtual ~UdevSource() = default;
    // The devices of one subsystem, in syspath order; false when the list cannot be had.
    virtual bool List(const std::string& subsystem, std::vector<UdevDevice>& out) = 0;
    // The device at syspath; false when there is none (a folder that is not a device).
    virtual bool Get(const std::string& syspath, UdevDevice& out) = 0;
};

// The sysfs attributes a source reads for each device.
const std::vector<std::string>& UdevAttributesOfInterest();

// A source over recorded property sets.
class RecordedUdevSource : public UdevSource {
public:
    void Add(UdevDevice device);
    bool List(const std::string& subsystem, std::vector<UdevDevice>& out) override;
    bool Get(const std::string& syspath, UdevDevice& out) override;
    void SetListFails(bool fails) { listFails_ = fails; }

private:
    std::map<std::string, UdevDevice> devices_;
    bool listFails_ = false;
};

// Parses property sets in udevadm's database export form: records separated by blank lines, with
// "P: devpath", "N: node", "E: KEY=value", "M: sysname", "U: subsystem", "T: devtype", and
// "A: attribute=value" for sysfs attributes. Other lines are ignored. False on a record without
// its "P:" line.
bool ParseUdevExport(std::string_view text, std::vector<UdevDevice>& out);

// The system's udev; nullptr when libudev cannot be used.
std::unique_ptr<UdevSource> MakeSystemUdevSource();

}  // namespace platform
