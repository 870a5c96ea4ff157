// Device files, udev records and interface names from anyone: parsed, built and matched without a
// crash. The input is split at its first NUL: device file or udev export before, interface name
// after.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cardlink/CardNotification.h"
#include "platform/devices/HostControllers.h"
#include "platform/devices/ModemPorts.h"
#include "platform/devices/VirtualDevices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto nul = input.find('\0');
    const std::string_view text = input.substr(0, nul);
    const std::string_view name = nul == std::string_view::npos ? "" : input.substr(nul + 1);

    platform::VirtualDevice device;
    if (platform::ParseDeviceFile(text, device)) {
        platform::VirtualDevice again;
        if (!platform::ParseDeviceFile(platform::FormatDeviceFile(device), again)) __builtin_trap();
    }

    std::vector<platform::UdevDevice> records;
    if (platform::ParseUdevExport(text, records)) {
        platform::RecordedUdevSource source;
        for (auto& r : records) source.Add(r);
        std::vector<platform::DeviceInfo> out;
        platform::ListModemPorts(source, out);
        platform::ListUsbHostControllers(source, out);
    }

    std::string path;
    if (DeviceInterfaceNameToPath(name, path)) {
        IsCardDevicePath(path, true);
        IsCardDevicePath(path, false);
    }
    return 0;
}
