#include "cardlink/CardNotification.h"

#include "cardlink/CardProduct.h"
#include "cardlink/HardwareIdMatch.h"

bool DeviceInterfaceNameToPath(std::string_view interfaceName, std::string& path) {
    path.clear();
    if (interfaceName.size() <= 4) return false;
    std::string_view rest = interfaceName.substr(4);
    auto last = rest.find_last_of('#');
    if (last == std::string_view::npos) return false;
    path.assign(rest.substr(0, last));
    for (char& c : path)
        if (c == '#') c = '\\';
    return true;
}

bool IsCardDevicePath(std::string_view path, bool pelicanMode) {
    if (StartsWithNoCase(path, kCardDeviceHardwareId) ||
        StartsWithNoCase(path, kCardModemInterfaceHardwareId))
        return true;
    return pelicanMode && (StartsWithNoCase(path, kQualcomm3100HardwareId) ||
                           StartsWithNoCase(path, kQualcomm3197ModemInterfaceHardwareId));
}
