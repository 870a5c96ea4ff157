#pragma once
// The UUCP lock file that pppd, minicom and the other serial programs honour: LCK..<name> in the
// lock folder, holding the owner's process id as ten ASCII digits and a newline.
#include <string>

namespace cardlink {

inline constexpr const char* kPortLockDir = "/var/lock";

// "LCK..ttyUSB0" for /dev/ttyUSB0: the last component of the device path, as pppd names it.
std::string PortLockName(const std::string& devicePath);

enum class PortLockStatus {
    Taken,        // the lock is ours; lockFile names it
    Busy,         // a live process holds the port
    Unavailable,  // the lock folder cannot be written: go on without a lock
};

// Takes the lock for devicePath (after resolving symbolic links). A lock left by a process that
// no longer exists is taken over.
PortLockStatus AcquirePortLock(const std::string& lockDir, const std::string& devicePath,
                               std::string& lockFile);

// Removes a lock taken by AcquirePortLock, if it still holds our process id.
void ReleasePortLock(const std::string& lockFile);

}  // namespace cardlink
