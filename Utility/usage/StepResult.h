#pragma once
// A write statement's last step as the history's result: done, the file busy with another
// writer, or the engine's error.
#include <sqlite3.h>

#include "usage/EngineCode.h"
#include "usage/HistoryResult.h"

inline HistoryResult StepResult(EngineCode rc) {
    return rc.IsDone()                ? HistoryResult::Ok
           : rc.Code() == SQLITE_BUSY ? HistoryResult::InUse
                                      : HistoryResult::EngineError;
}
