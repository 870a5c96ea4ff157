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

namespace {
bool Recorded(HistoryResult r) {
    return r == HistoryResult::Ok || r == HistoryResult::NoRow;
}
}  // namespace

std::string HistoryUnusableText(const std::string& path, HistoryResult openResult) {
    if (openResult == HistoryResult::Ok) return {};
    return "the history file " + path + " cannot be used (" + HistoryResultText(openResult) +
           "); it is left as it is and connections are not recorded";
}

std::string HistoryRecordFailureText(const std::string& path, HistoryResult recordResult,
                                     HistoryResult openResult) {
    if (Recorded(recordResult)) return {};
    const HistoryResult cause = openResult != HistoryResult::Ok ? openResult : recordResult;
    return "the connection was not recorded in the history file " + path + " (" +
           HistoryResultText(cause) + ")";
}

int HistoryRecordMessageId(HistoryResult recordResult, HistoryResult openResult) {
    return HistoryOpenMessageId(openResult != HistoryResult::Ok ? openResult : recordResult);
}
