#include "Faults.h"

#include <cstdlib>

namespace cardsim {

namespace {
bool ReadCount(const std::string& text, long max, long& value) {
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && value >= 0 && value <= max;
}
}  // namespace

bool ApplyFault(Faults& faults, const std::string& text, std::string& error) {
    if (text == "clear") {
        faults = Faults{};
        return true;
    }
    const std::size_t eq = text.find('=');
    const std::string key = text.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
    long n = 0;
    if (key == "silent" && !value.empty()) {
        faults.silent.push_back(value);
    } else if (key == "unsolicited" && !value.empty()) {
        faults.unsolicited = value;
    } else if (key == "late" && ReadCount(value, 600000, n)) {
        faults.lateMs = static_cast<int>(n);
    } else if (key == "split" && ReadCount(value, 600000, n)) {
        faults.splitMs = static_cast<int>(n);
    } else if (key == "garbage" && ReadCount(value, 64L << 20, n)) {
        faults.garbageBytes = static_cast<std::size_t>(n);
    } else if (key == "close-after" && ReadCount(value, 1000000, n)) {
        faults.closeAfter = static_cast<int>(n);
    } else {
        error = "bad fault '" + text + "' (" + kFaultUsage + ")";
        return false;
    }
    return true;
}

}  // namespace cardsim
