#include "cardlink/CardNotification.h"

#include "cardlink/CardProduct.h"
#include "platform/base/AsciiCase.h"
#include "platform/devices/Devices.h"

using platform::BeginsWithNoCase;

bool DeviceInterfaceNameToPath(std::string_view interfaceName, std::string& path) {
    path.clear();
    if (interfaceName.size() <= 4) return false;
    std::string_view rest = interfaceName.substr(4);
    // The search skips the first four characters, so a "#" among them does not count as the cut.
    auto last = rest.find_last_of('#');
    if (last == std::string_view::npos) return false;
    path.assign(rest.substr(0, last));
    for (char& c : path)
        if (c == '#') c = '\\';
    return true;
}

bool IsCardDevicePath(std::string_view path, bool acceptOtherModems) {
    if (BeginsWithNoCase(path, kCardDeviceHardwareId) ||
        BeginsWithNoCase(path, kCardModemInterfaceHardwareId))
        return true;
    return acceptOtherModems && (BeginsWithNoCase(path, kQualcomm3100HardwareId) ||
                                 BeginsWithNoCase(path, kQualcomm3197ModemInterfaceHardwareId));
}

CardNotice ReadCardNotification(std::uint32_t event, std::string_view interfaceName,
                                bool acceptOtherModems) {
    if (event != platform::kDbtDeviceArrival && event != platform::kDbtDeviceRemoveComplete)
        return CardNotice::None;
    std::string path;
    if (!DeviceInterfaceNameToPath(interfaceName, path) ||
        !IsCardDevicePath(path, acceptOtherModems))
        return CardNotice::None;
    return event == platform::kDbtDeviceArrival ? CardNotice::Arrival : CardNotice::Removal;
}
