#include "platform/files/PrivateFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/StagedFile.h"

namespace platform {

bool ReadPrivateFile(const std::string& path, std::string& out, std::size_t maxBytes) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool trusted = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                   (st.st_mode & 077) == 0 &&
                   static_cast<unsigned long long>(st.st_size) <= maxBytes;
    char buf[4096];
    while (trusted) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || out.size() + static_cast<std::size_t>(n) > maxBytes) trusted = false;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!trusted) out.clear();
    return trusted;
}

bool WritePrivateFile(const std::string& path, std::string_view data) {
    StagedFile file;
    return file.Stage(path, data, 0600, StagedFile::Mode::Exactly) && file.Commit();
}

}  // namespace platform
