#include "platform/process/OsVersion.h"

#include <cstdio>
#include <sys/utsname.h>

namespace platform {

bool GetVersionEx(OsVersionInfo& info) {
    if (info.dwOSVersionInfoSize != sizeof(OsVersionInfo)) return false;
    info.dwMajorVersion = 5;
    info.dwMinorVersion = 1;
    info.dwBuildNumber = 0;
    info.dwPlatformId = kVerPlatformWin32Nt;
    utsname uts{};
    const char* release = ::uname(&uts) == 0 ? uts.release : "";
    std::snprintf(info.szCSDVersion, sizeof info.szCSDVersion, "Linux %s", release);
    return true;
}

}  // namespace platform
