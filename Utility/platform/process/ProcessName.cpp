#include "platform/process/ProcessName.h"

#include <fstream>
#include <string>

namespace platform {

bool IsProcessNamed(std::int64_t pid, std::string_view name) {
    if (pid <= 0) return false;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string line;
    return std::getline(comm, line) && line == name;
}

}  // namespace platform
