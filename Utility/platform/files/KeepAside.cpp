#include "platform/files/KeepAside.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>

namespace platform {

bool KeepAside(const std::string& path, std::string& keptAs) {
    keptAs.clear();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &local);
    for (int n = 1; n <= 100; ++n) {
        std::string target = path + stamp;
        if (n > 1) target += "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            keptAs = target;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace platform
