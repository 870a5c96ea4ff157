#include "platform/files/StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/files/FileIo.h"

namespace platform {

namespace {
constexpr std::time_t kStaleSeconds = 60;

bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

bool IsTemporaryOf(const std::string& fileName, const std::string& candidate) {
    if (fileName.empty() || candidate.size() != fileName.size() + 7) return false;
    if (candidate.compare(0, fileName.size(), fileName) != 0) return false;
    if (candidate[fileName.size()] != '.') return false;
    for (std::size_t i = fileName.size() + 1; i < candidate.size(); ++i)
        if (!IsAlnum(candidate[i])) return false;
    return true;
}

int RemoveStaleTemporaries(const std::string& path) {
    const std::string dir = DirName(path);
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* d = ::fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!IsTemporaryOf(base, name)) continue;
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (now - st.st_mtime <= kStaleSeconds) continue;
        if (::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

}  // namespace platform
