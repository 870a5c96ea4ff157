#pragma once
// The shared data folder and its four files.
#include <string>

struct DataPaths {
    std::string folder;  // with a trailing slash
    std::string ini;     // settings file
    std::string mdb;     // history database
    std::string pbk;     // private phonebook
    std::string dat;     // encrypted entry store
    bool refused = false;  // the folder is reached through a link: the file paths are empty
};

// "<common>/Quillon Works/ZR5KA Utility/" and the files in it.
DataPaths MakeDataPaths(const std::string& commonAppData);

// The paths for this machine: <common> from platform::CommonAppDataFolder(). When the folder
// is or lies in a symbolic link, says so once on standard error and leaves every file path
// empty, so that each file is refused alike.
DataPaths CurrentDataPaths();

enum class DataFolderStatus {
    Ready,    // there already, left as it is
    Shared,   // created (or an older, open one closed) for the dialling group
    Private,  // the same, but only this user's: no such group or not this user's to give
    Refused,  // reached through a symbolic link
    Failed,
};

// Start-up step: creates the folder when nothing of its name exists and gives it to those who
// may dial (the group of the build setting ZR5KA_DIAL_GROUP, mode 2770, so its files are shared
// among them and closed to every other user); an older folder open to every user is closed the
// same way. Any other existing folder is left as it is. The result is only informative.
DataFolderStatus PrepareDataFolder(const DataPaths& paths);
