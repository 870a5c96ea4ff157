/*
 * Gives each history result code a fixed English text. The texts are string literals, so callers
 * may keep the pointer and must not free it.
 */
#include "usage/HistoryResult.h"

const char* HistoryResultText(std::int32_t result) {
    switch (result) {
        case kHistoryOk:
            return "done";
        case kHistoryCreateFailed:
            return "the history database could not be created";
        case kHistoryBadText:
            return "a date or name is empty or not a date";
        case kHistoryCompactFailed:
            return "the history database could not be compacted";
        // The one failure code below zero, so success has to be tested against kHistoryOk and not
        // by sign.
        case kHistoryNoRow:
            return "no row";
        case kHistoryNotOpen:
            return "the history database is not open";
        case kHistoryEngineError:
            return "the database engine reported an error";
        case kHistoryWrongPassword:
            return "the history database has another password";
        case kHistoryNotHistory:
            return "the file is not a history database";
        case kHistoryNewerVersion:
            return "the history database is from a newer version";
        case kHistoryInUse:
            return "the history database is in use by another program";
        case kHistoryDamaged:
            return "the history database is damaged";
        case kHistoryReadOnly:
            return "the history database cannot be written";
        case kHistoryNoFile:
            return "there is no history database yet";
        // The parameter is a plain integer, so a number outside the enum can arrive; it still gets
        // a text, never a null pointer.
        default:
            return "unknown result";
    }
}
