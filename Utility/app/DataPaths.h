#pragma once
// The shared data folder and its four files.
#include <string>

struct DataPaths {
    std::string folder;  // with a trailing slash
    std::string ini;     // settings file
    std::string mdb;     // history database
    std::string pbk;     // private phonebook
    std::string dat;     // encrypted entry store
};

// "<common>/Quillon Works/ZR5KA Utility/" and the files in it.
DataPaths MakeDataPaths(const std::string& commonAppData);

// The paths for this machine: <common> from platform::CommonAppDataFolder().
DataPaths CurrentDataPaths();

// Start-up step: when nothing of the folder's name exists, create the whole path and give
// everyone full access, inherited. An existing folder is never changed. The result is only
// informative; start-up goes on either way.
bool PrepareDataFolder(const DataPaths& paths);
