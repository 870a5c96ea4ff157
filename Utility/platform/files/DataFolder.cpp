#include "platform/files/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string CommonAppDataFolder() {
    const char* env = std::getenv("ZR5KA_COMMON_APPDATA");
    return (env && *env) ? std::string(env) : std::string("/var/lib");
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool HasLinkBelow(const std::string& below, const std::string& path) {
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    std::string base = below;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (bare.compare(0, base.size(), base) != 0) return false;
    for (std::size_t pos = base.size() + 1; pos <= bare.size(); ++pos) {
        if (pos != bare.size() && bare[pos] != '/') continue;
        struct stat st {};
        if (::lstat(bare.substr(0, pos).c_str(), &st) != 0) return false;  // not there yet
        if (S_ISLNK(st.st_mode)) return true;
    }
    return false;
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
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        // Folders above the last are only passed through; the last one is ShareFolder's.
        if (pos != dirs.size()) ::chmod(part.c_str(), 0755);
    }
    return true;
}

FolderShare ShareFolder(const std::string& path, const std::string& groupName) {
    const group* gr = groupName.empty() ? nullptr : ::getgrnam(groupName.c_str());
    // chown to a group succeeds only for root or a member of it.
    if (gr && ::lchown(path.c_str(), static_cast<uid_t>(-1), gr->gr_gid) == 0 &&
        ::chmod(path.c_str(), 02770) == 0)
        return FolderShare::Group;
    return ::chmod(path.c_str(), 0700) == 0 ? FolderShare::Private : FolderShare::Failed;
}

}  // namespace platform
