/*
 * Reduces a version record to one class number. GetOsClass reads the running system's record and
 * passes it to GetOsClassFor, which picks the 9x or NT rules by platform.
 */
#include "cardlink/OsClass.h"

namespace {

int ClassOf9x(const OsVersionInfo& info) {
    if (info.dwMinorVersion < 10) return 1;
    if (info.dwMinorVersion < 90) return info.szCSDVersion[0] != '\0' ? 3 : 2;
    return 4;
}

int ClassOfNt(const OsVersionInfo& info) {
    switch (info.dwMajorVersion) {
        case 0:
        case 1:
        case 2:
            return 0;
        case 3:
            return 5;
        case 4:
            return 6;
        case 5:
            return info.dwMinorVersion == 0 ? 7 : 8;
        case 6:
            return 10;
        default:
            // Version 10 gives 8, less than the 10 that version 6 gives, so classes do not rise
            // steadily with the version.
            return 8;
    }
}

}  // namespace

int GetOsClassFor(const OsVersionInfo& info) {
    switch (info.dwPlatformId) {
        case platform::kVerPlatformWin32Windows:
            return ClassOf9x(info);
        case platform::kVerPlatformWin32Nt:
            return ClassOfNt(info);
        default:
            return 0;
    }
}

int GetOsClass() {
    OsVersionInfo info;
    if (!platform::GetVersionEx(info)) return 0;
    return GetOsClassFor(info);
}
