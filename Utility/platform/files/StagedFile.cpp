#include "platform/files/StagedFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/files/FileAttributes.h"
#include "platform/files/FileIo.h"
#include "platform/files/StaleTemporaries.h"

namespace platform {

namespace {
bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
}  // namespace

StagedFile::~StagedFile() {
    Discard();
}

void StagedFile::Discard() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool StagedFile::Stage(const std::string& path, std::string_view data, unsigned newMode,
                       Mode mode) {
    Discard();
    path_ = path;
    mode_t fileMode = newMode & 07777;
    std::uint32_t attributes = 0;
    bool carryAttributes = false;
    struct stat st {};
    // With Mode::Exactly nothing of the old file is used; the rename replaces even a planted
    // link itself, never its target.
    if (mode == Mode::KeepExisting) {
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return false;
            fileMode = st.st_mode & fileMode;  // never wider than asked
            carryAttributes = GetFileAttributesOf(path, attributes);
        } else if (errno != ENOENT) {
            return false;
        }
    }
    RemoveStaleTemporaries(path);
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    temp_ = name.data();
    bool ok = ::fchmod(fd, fileMode) == 0 && WriteFully(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && carryAttributes) SetFileAttributesOf(temp_, attributes);
    if (!ok) Discard();
    return ok;
}

bool StagedFile::Commit() {
    if (temp_.empty()) return false;
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        Discard();
        return false;
    }
    temp_.clear();
    int dir = ::open(DirName(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
