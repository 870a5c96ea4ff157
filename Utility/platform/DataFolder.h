#pragma once
// The common application data folder and folder creation.
#include <string>

namespace platform {

// $ZR5KA_COMMON_APPDATA when set and not empty, else /var/lib.
std::string CommonAppDataFolder();

// True when a file or folder of that name exists (a link counts as existing).
bool PathExists(const std::string& path);

// Creates every missing folder of path (a trailing slash ends the folder part, as the system's
// function wants it). New folders get mode 0777 before the ACL step.
bool MakeSureDirectoryPathExists(const std::string& path);

}  // namespace platform
