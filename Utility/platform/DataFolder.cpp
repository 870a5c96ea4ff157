#include "platform/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

std::string CommonAppDataFolder() {
    const char* env = std::getenv("ZR5KA_COMMON_APPDATA");
    return (env && *env) ? std::string(env) : std::string("/var/lib");
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool MakeSureDirectoryPathExists(const std::string& path) {
    // Only the part up to the last slash names folders; a last component without one is a file.
    auto last = path.find_last_of('/');
    if (last == std::string::npos) return true;
    const std::string dirs = path.substr(0, last);
    for (std::size_t pos = 1; pos <= dirs.size(); ++pos) {
        if (pos != dirs.size() && dirs[pos] != '/') continue;
        const std::string part = dirs.substr(0, pos);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        ::chmod(part.c_str(), 0777);  // the umask must not narrow a folder shared by all users
    }
    return true;
}

}  // namespace platform
