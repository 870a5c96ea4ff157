#pragma once
// The history database "ZR5KAUTL.mdb": one SQLite file holding the table RAS_HISTORY, guarded
// by the database password (a salted hash in the file). One process at a time writes it: Open
// takes the file's writer lock (a flock on the file, held until Close), and a second writer is
// refused as in use. Readers (OpenForReading) may look at it meanwhile; they never write, never
// create it, and hold the engine's read lock only for short steps, so the writer is never held
// up for long. Every operation reports a HistoryResult code; nothing throws. While the file is
// not open (it could not be opened or created) every operation returns HistoryResult::NotOpen.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/AutomationDate.h"
#include "platform/base/OleDate.h"
#include "usage/CDbHistoryAllRecordset.h"
#include "usage/HistoryRecord.h"
#include "usage/SignalTimeline.h"
#include "usage/TimelineChart.h"
#include "usage/HistoryResult.h"
#include "usage/RunningConnection.h"

// The sums of one entry's rows.
struct EntryTotals {
    platform::DayCount duration{0};
    std::int64_t sent = 0;
    std::int64_t received = 0;
};

// The sums of the rows whose TIME_END lies in a range of days.
struct PeriodTotals {
    platform::DayCount duration{0};
    std::int64_t sent = 0;
    std::int64_t received = 0;
    std::int64_t freeLeft = 0;
    std::int64_t capLeft = 0;
    std::int32_t charge = 0;
};

class CHistoryDb {
public:
    CHistoryDb() = default;
    ~CHistoryDb();
    CHistoryDb(const CHistoryDb&) = delete;
    CHistoryDb& operator=(const CHistoryDb&) = delete;

    // Opens the file, or creates file and table when there is no file. A file that exists but
    // cannot be opened (another password, damaged, not a history database, newer, in use) is
    // left untouched and the database stays closed. password: none means the empty password.
    [[nodiscard]] HistoryResult Open(const std::string& path,
                                    const std::optional<std::string>& password);
    // Opens an existing file to read it only, also while a writer has it open.
    // HistoryResult::NoFile when there is no file; nothing is ever created. A write that was cut
    // off (its hot journal left behind) is rolled back first when this process may write the
    // file and no writer has it; otherwise HistoryResult::InterruptedWrite.
    [[nodiscard]] HistoryResult OpenForReading(const std::string& path,
                                              const std::optional<std::string>& password);
    bool IsReadOnly() const { return readOnly_; }
    // Always HistoryResult::Ok: the engine defers a close until its last statement is done.
    [[nodiscard]] HistoryResult Close();
    bool IsOpen() const { return db_ != nullptr; }
    // How long an open waits at most for another writer to close the file: writers take turns
    // instead of failing at once. While the utility keeps it open, the answer is still "in use",
    // after the wait.
    int BusyTimeoutMs = 10000;
    // The result of the last Open (also of the reopening after a compaction).
    [[nodiscard]] HistoryResult LastOpenResult() const { return lastOpenResult_; }
    const std::string& Path() const { return path_; }

    // The table recordset for a walk over every row; nothing when the database is not open.
    void OpenTable();
    void CloseTable();
    CDbHistoryAllRecordset* Table() { return table_.get(); }

    [[nodiscard]] HistoryResult GetEntryNames(std::vector<std::string>& names);
    [[nodiscard]] HistoryResult DeleteAll();
    // Negative free, cap and charge figures are stored as no value. A start or end that is not
    // valid is stored as no value.
    [[nodiscard]] HistoryResult InsertRecord(const std::string& entry,
                                            const platform::COleDateTime& start,
                                            const platform::COleDateTime& end,
                                            const platform::COleDateTimeSpan& duration,
                                            std::int64_t sent, std::int64_t received,
                                            std::int64_t freeLeft, std::int64_t capLeft,
                                            std::int32_t charge);
    // The same, removing the journal row of link in the same transaction (link 0: none).
    [[nodiscard]] HistoryResult InsertRecordEndingRunning(std::int64_t link, const std::string& entry,
                                           const platform::COleDateTime& start,
                                           const platform::COleDateTime& end,
                                           const platform::COleDateTimeSpan& duration,
                                           std::int64_t sent, std::int64_t received,
                                           std::int64_t freeLeft, std::int64_t capLeft,
                                           std::int32_t charge);
    // The journal of running connections (CHistoryDbRunning.cpp): a row per link, written whole.
    [[nodiscard]] HistoryResult WriteRunning(const RunningConnection& r);
    [[nodiscard]] HistoryResult ReadRunning(std::vector<RunningConnection>& rows);
    [[nodiscard]] HistoryResult DeleteRunning(std::int64_t link);
    // The marks of connections made while roaming (CHistoryDbMarks.cpp), a table of the
    // utility's own beside RAS_HISTORY, keyed by the row's TIME_END and ENTRY as stored; a
    // row's mark goes with the row. RAS_HISTORY itself is not changed.
    [[nodiscard]] HistoryResult MarkRoaming(const platform::COleDateTime& end,
                                           const std::string& entry);
    // The marked rows' (TIME_END, ENTRY); none from a file without the table.
    [[nodiscard]] HistoryResult ReadRoamingMarks(std::vector<std::pair<double, std::string>>& marks);
    // The signal and registration timeline (CHistoryDbTimeline.cpp, usage/SignalTimeline.h):
    // a reading written, the readings since a time (the newest kTimelineMaxRows, in time order,
    // rows that cannot be true left out), and those before a time removed.
    [[nodiscard]] HistoryResult WriteSignalReading(const SignalReading& reading);
    [[nodiscard]] HistoryResult ReadSignalReadings(platform::LocalTime since,
                                                  std::vector<SignalReading>& out);
    [[nodiscard]] HistoryResult PruneSignalReadings(platform::LocalTime before);
    // The connections that ended since a time, for the timeline chart: the newest 10,000 at
    // most, rows whose start or end is no date left out.
    [[nodiscard]] HistoryResult ReadConnectionSpans(platform::LocalTime since,
                                                   std::vector<ConnectionSpan>& out);
    // Many rows in one transaction (imports, benchmarks): all or none.
    [[nodiscard]] HistoryResult InsertRecords(const std::vector<HistoryRecord>& rows);
    [[nodiscard]] HistoryResult GetEntryTotals(const std::string& entry, EntryTotals& out);
    // The times of the earliest and latest TIME_END that are dates; both none when there is none.
    [[nodiscard]] HistoryResult GetEndTimeRange(std::optional<platform::LocalTime>& earliest,
                                                std::optional<platform::LocalTime>& latest);
    // start, end: "YYYY/MM/DD"; both days inclusive, the end day to 23:59:59.
    [[nodiscard]] HistoryResult GetPeriodTotals(const std::string& start, const std::string& end,
                                               PeriodTotals& out);
    [[nodiscard]] HistoryResult DeletePeriod(const std::string& start, const std::string& end);
    // Copies the database into "tmp.mdb" beside it and puts the copy in its place. Without a
    // path, the path and password of the last Open. A failure leaves the file as it was.
    [[nodiscard]] HistoryResult Compact(const std::optional<std::string>& path = std::nullopt,
                                       const std::optional<std::string>& password = std::nullopt);

private:
    [[nodiscard]] HistoryResult OpenOrCreate();
    [[nodiscard]] HistoryResult OpenExisting();
    [[nodiscard]] HistoryResult CheckFile();
    [[nodiscard]] HistoryResult OpenReadingConnection();
    // Rolls back the journal a killed writer left, under the writer lock. failed: the result
    // the reading open gave, kept when a writer has the file (it completes the write itself).
    [[nodiscard]] HistoryResult CompleteInterruptedWrite(HistoryResult failed);
    [[nodiscard]] HistoryResult TakeWriterLock(int fd);
    [[nodiscard]] HistoryResult Create();
    [[nodiscard]] HistoryResult Exec(const char* sql);
    // Closes connection and writer lock (Close, the destructor, a failed open).
    void Release();
    static const char* RunningTableSql();
    static const char* MarksTableSql();
    static const char* TimelineTableSql();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string password_;
    std::unique_ptr<CDbHistoryAllRecordset> table_;
    HistoryResult lastOpenResult_ = HistoryResult::NotOpen;
    bool readOnly_ = false;
    // The open file that carries the writer lock; closed only after the engine's connection,
    // since closing any descriptor of the file drops the process's engine locks on it.
    int lockFd_ = -1;
    // A compaction's copy, already locked, taken over by the reopening.
    int handedLockFd_ = -1;
};

// The path of the temporary file of a compaction: "tmp.mdb" in the folder of path.
std::string CompactionTempPath(const std::string& path);
