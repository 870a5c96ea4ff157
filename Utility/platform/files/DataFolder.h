#pragma once
// The common application data folder and folder creation.
#include <string>

namespace platform {

// $ZR5KA_COMMON_APPDATA when set and not empty, else /var/lib.
std::string CommonAppDataFolder();

// True when a file or folder of that name exists (a link counts as existing).
bool PathExists(const std::string& path);

// True when path, or one of its folders from below `below` on, is a symbolic link.
bool HasLinkBelow(const std::string& below, const std::string& path);

// Creates every missing folder of path (a trailing slash ends the folder part, as the system's
// function wants it) with mode 0755; the last one is then given its rights by ShareFolder.
bool MakeSureDirectoryPathExists(const std::string& path);

enum class FolderShare {
    Group,    // owned by the group, 2770: its members share the folder and what is made in it
    Private,  // no such group, or not this user's to give: 0700, this user's alone
    Failed,   // the folder's rights could not be set at all
};
// Gives the folder at path to the group (setgid, so new files belong to it too) and closes it
// to everybody else; falls back to the owner's rights alone.
FolderShare ShareFolder(const std::string& path, const std::string& groupName);

}  // namespace platform
