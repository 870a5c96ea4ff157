/*
 * Opens the history database, for writing or for reading, with the passphrase set in the build
 * settings.
 */
#include "usage/HistoryFile.h"

#include "BuildSettings.h"

std::int32_t OpenHistoryFile(CHistoryDb& db, const std::string& mdbPath) {
    return db.Open(mdbPath, std::string(ZR5KA_BUILD_PASSPHRASE));
}

std::int32_t OpenHistoryFileForReading(CHistoryDb& db, const std::string& mdbPath) {
    return db.OpenForReading(mdbPath, std::string(ZR5KA_BUILD_PASSPHRASE));
}
