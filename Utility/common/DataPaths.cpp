#include "common/DataPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "BuildSettings.h"
#include "platform/files/DataFolder.h"

namespace {

// The slash has to go before lstat: with a trailing slash it would follow a link instead of
// reporting the link itself. A lone "/" is kept.
std::string Bare(const std::string& folder) {
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    return bare;
}

// A folder of an older version, open to every user, that this user may put right.
bool IsOpenToOthers(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Any right for other users counts as open. Only root or the folder's owner can change its
    // mode, so for anyone else the answer is false.
    return (st.st_mode & 0007) != 0 && (::geteuid() == 0 || st.st_uid == ::geteuid());
}

}  // namespace

DataPaths MakeDataPaths(const std::string& commonAppData) {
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

DataPaths CurrentDataPaths() {
    const std::string common = platform::CommonAppDataFolder();
    DataPaths p = MakeDataPaths(common);
    if (platform::HasLinkBelow(common, p.folder)) {
        // Every file alike is refused: written through a link, they could land anywhere.
        static bool said = false;
        // The flag is static, so the message appears once per process however often the paths are
        // asked for.
        if (!said)
            std::fprintf(stderr,
                         "zr5ka: the data folder %s is, or lies in, a symbolic link; its files "
                         "are not used\n",
                         p.folder.c_str());
        said = true;
        // Only the file paths are emptied; folder keeps its value, and refused tells later steps
        // why.
        p.ini.clear();
        p.mdb.clear();
        p.pbk.clear();
        p.dat.clear();
        p.refused = true;
    }
    return p;
}

DataFolderStatus PrepareDataFolder(const DataPaths& paths) {
    if (paths.refused) return DataFolderStatus::Refused;
    const std::string bare = Bare(paths.folder);
    const bool exists = platform::PathExists(bare);
    // A folder already closed to others is not touched, so an administrator's own modes survive.
    if (exists && !IsOpenToOthers(bare)) return DataFolderStatus::Ready;
    if (!exists && !platform::MakeSureDirectoryPathExists(paths.folder))
        return DataFolderStatus::Failed;
    // Reached both by a folder just created and by an older open one, so the two end up with the
    // same sharing.
    switch (platform::ShareFolder(bare, ZR5KA_BUILD_DIAL_GROUP)) {
    case platform::FolderShare::Group:
        return DataFolderStatus::Shared;
    case platform::FolderShare::Private:
        std::fprintf(stderr,
                     "zr5ka: the data folder %s could not be given to group %s; it is this "
                     "user's alone\n",
                     bare.c_str(), ZR5KA_BUILD_DIAL_GROUP);
        return DataFolderStatus::Private;
    case platform::FolderShare::Failed:
        break;
    }
    return DataFolderStatus::Failed;
}
