#include "usage/HistoryOpenMessage.h"

#include "res/StringIds.h"
#include "usage/HistoryResult.h"

int HistoryOpenMessageId(HistoryResult openResult) {
    switch (openResult) {
        case HistoryResult::Damaged:
            return IDS_HISTORY_DAMAGED_TEXT;
        case HistoryResult::WrongPassword:
            return IDS_HISTORY_WRONG_PASSWORD_TEXT;
        case HistoryResult::NotHistory:
            return IDS_HISTORY_FOREIGN_TEXT;
        case HistoryResult::NewerVersion:
            return IDS_HISTORY_NEWER_TEXT;
        case HistoryResult::InUse:
            return IDS_HISTORY_IN_USE_TEXT;
        case HistoryResult::ReadOnly:
            return IDS_HISTORY_READ_ONLY_TEXT;
        default:
            return IDS_HISTORY_UNUSABLE_TEXT;
    }
}
