#include "usage/HistoryResult.h"

const char* HistoryResultText(HistoryResult result) {
    switch (result) {
        case HistoryResult::Ok:
            return "done";
        case HistoryResult::CreateFailed:
            return "the history database could not be created";
        case HistoryResult::BadText:
            return "a date or name is empty or not a date";
        case HistoryResult::CompactFailed:
            return "the history database could not be compacted";
        case HistoryResult::NoRow:
            return "no row";
        case HistoryResult::NotOpen:
            return "the history database is not open";
        case HistoryResult::EngineError:
            return "the database engine reported an error";
        case HistoryResult::WrongPassword:
            return "the history database has another password";
        case HistoryResult::NotHistory:
            return "the file is not a history database";
        case HistoryResult::NewerVersion:
            return "the history database is from a newer version";
        case HistoryResult::InUse:
            return "the history database is in use by another program";
        case HistoryResult::Damaged:
            return "the history database is damaged";
        case HistoryResult::ReadOnly:
            return "the history database cannot be written";
        case HistoryResult::NoFile:
            return "there is no history database yet";
        case HistoryResult::InterruptedWrite:
            return "a write to the history database was interrupted; the next writer will "
                   "complete it";
        case HistoryResult::OlderThanKeptPeriods:
            return "the connection ended before every billing period the history keeps, so "
                   "its row is not kept";
    }
    return "unknown result";  // a value no enumerator names (read from a number)
}
