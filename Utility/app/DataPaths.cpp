/*
 * Derives the data folder and its file paths from one base folder, and creates that folder when it
 * is missing.
 */
#include "app/DataPaths.h"

#include "platform/DataFolder.h"
#include "platform/FolderAccess.h"

DataPaths MakeDataPaths(const std::string& commonAppData) {
    // Trailing slashes are dropped so that "/a//" and "/a" give the same paths; a lone "/" stays.
    std::string base = commonAppData;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    DataPaths p;
    p.folder = base + "/Quillon Works/ZR5KA Utility/";
    p.ini = p.folder + "ZR5KAUTL.ini";
    p.mdb = p.folder + "ZR5KAUTL.mdb";
    p.pbk = p.folder + "ZR5KAUTL.pbk";
    p.dat = p.folder + "ZR5KAUTL.dat";
    return p;
}

DataPaths CurrentDataPaths() { return MakeDataPaths(platform::CommonAppDataFolder()); }

bool PrepareDataFolder(const DataPaths& paths) {
    // The existence check and the access call use the name without its trailing slash.
    std::string bare = paths.folder;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    if (platform::PathExists(bare)) return true;
    if (!platform::MakeSureDirectoryPathExists(paths.folder)) return false;
    return platform::AddFolderAccess(bare, "Everyone", platform::kGenericAll);
}
