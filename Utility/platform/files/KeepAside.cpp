#include "platform/files/KeepAside.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/UniqueFd.h"
#include "platform/files/FileIo.h"

namespace platform {

namespace {

// As a staged save does: the file's data on disk before the rename, the rename after it. A FIFO
// or a link is not opened (nothing to sync, and nothing to follow).
void SyncRegularFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.valid()) (void)::fsync(fd.get());  // best effort: the rename keeps it either way
}

void SyncFolder(const std::string& path) {
    const UniqueFd dir(::open(DirName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) (void)::fsync(dir.get());  // best effort, as above
}

}  // namespace

bool KeepAside(const std::string& path, std::string& keptAs) {
    keptAs.clear();
    SyncRegularFile(path);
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
            SyncFolder(target);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace platform
