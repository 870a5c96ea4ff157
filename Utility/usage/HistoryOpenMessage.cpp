/*
 * Maps the result of a failed open to a string id, with one general text for results that have
 * none of their own.
 */
#include "usage/HistoryOpenMessage.h"

#include "res/StringIds.h"
#include "usage/HistoryResult.h"

int HistoryOpenMessageId(std::int32_t openResult) {
    switch (openResult) {
        case kHistoryDamaged:
            return IDS_HISTORY_DAMAGED_TEXT;
        case kHistoryWrongPassword:
            return IDS_HISTORY_WRONG_PASSWORD_TEXT;
        case kHistoryNotHistory:
            return IDS_HISTORY_FOREIGN_TEXT;
        case kHistoryNewerVersion:
            return IDS_HISTORY_NEWER_TEXT;
        case kHistoryInUse:
            return IDS_HISTORY_IN_USE_TEXT;
        case kHistoryReadOnly:
            return IDS_HISTORY_READ_ONLY_TEXT;
        // kHistoryOk would land here too, so callers must test for success first.
        default:
            return IDS_HISTORY_UNUSABLE_TEXT;
    }
}
