// Writing the CSV export to disk: whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/FileIo.h"
#include "usage/HistoryCsv.h"

namespace {

bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take only part of the data, so the loop goes on with the rest. A result of 0
        // sets no errno, hence the EIO below.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

HistoryCsvWrite WriteHistoryCsv(const HistoryRowSet& rows, const std::string& path) {
    struct stat st {};
    mode_t mode = 0666;
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return {HistoryCsvResult::NotAFile, EISDIR};
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return {HistoryCsvResult::CannotCreate, errno};
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    const std::string text = HistoryCsvText(rows);
    // Hidden beside the target, so a half-written export is never taken for one.
    const std::string folder = platform::DirName(path);
    const std::string base = path.substr(path.find_last_of('/') + 1);
    std::string pattern = folder + "/." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return {HistoryCsvResult::CannotCreate, errno};
    int osError = 0;
    bool ok = ::fchmod(fd, mode) == 0 && WriteFully(fd, text) && ::fsync(fd) == 0;
    if (!ok) osError = errno;
    if (::close(fd) != 0 && ok) {
        osError = errno;
        ok = false;
    }
    if (ok && ::rename(name.data(), path.c_str()) != 0) {
        osError = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(name.data());
        return {HistoryCsvResult::WriteFailed, osError};
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {HistoryCsvResult::Ok, 0};
}
