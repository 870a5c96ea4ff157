#include "usage/HistoryFile.h"

#include "BuildSettings.h"

HistoryResult OpenHistoryFile(CHistoryDb& db, const std::string& mdbPath) {
    return db.Open(mdbPath, std::string(ZR5KA_BUILD_PASSPHRASE));
}

HistoryResult OpenHistoryFileForReading(CHistoryDb& db, const std::string& mdbPath) {
    return db.OpenForReading(mdbPath, std::string(ZR5KA_BUILD_PASSPHRASE));
}
