#include "usage/CHistoryDb.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>

#include "platform/files/FileAttributes.h"
#include "platform/files/FileIo.h"
#include "platform/files/FileLock.h"
#include "usage/HistoryFigures.h"
#include "usage/HistoryGate.h"
#include "usage/HistorySchema.h"

using platform::COleDateTime;
using platform::COleDateTimeSpan;

namespace {

// The sums over the rows themselves, for the ranges where the kept sums per day do not answer.
const std::string kLinearSumsSql =
    "SELECT count(*), sum(" + CountedDurationSql("TIME_DURATION") + "), sum(" +
    CountedFigureSql("DATA_SEND") + "), sum(" + CountedFigureSql("DATA_RECV") + "), sum(" +
    CountedFigureSql("LEFT_FREE") + "), sum(" + CountedFigureSql("LEFT_LIMIT") + "), sum(" +
    CountedFigureSql("CHARGE") +
    ") FROM RAS_HISTORY WHERE ole_linear(TIME_END) >= ?1 AND ole_linear(TIME_END) < ?2";

// Half a second: a stored time belongs to the second it rounds to, as it is shown.
constexpr double kHalfSecond = 0.5 / 86400.0;
// How long a write waits for a reader's step (readers hold the read lock a few ms at a time),
// and a reader for a write to end.
// One thread uses a connection (the user-interface thread, or the command line's only one), so
// the engine's own locking of each call is left out.
constexpr int kOpenFlags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
constexpr int kWriterWaitMs = 3000;
constexpr int kReaderWaitMs = 3000;

HistoryResult MapEngineError(EngineCode rc) {
    switch (rc.Primary()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return HistoryResult::InUse;
        case SQLITE_NOTADB:
            return HistoryResult::NotHistory;
        case SQLITE_CORRUPT:
            return HistoryResult::Damaged;
        default:
            return HistoryResult::EngineError;
    }
}

// ole_linear(x): the straight day count of an automation date; NULL when x is no valid date.
// Used for ranges before 1899-12-31, where the stored values are not ordered as numbers.
void OleLinear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
        sqlite3_result_null(ctx);
        return;
    }
    const COleDateTime d(sqlite3_value_double(argv[0]));
    if (!d.IsValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, d.LinearDays());
}

// The raw bounds [lo, hi) of the rows whose TIME_END lies in the days start..end. linear: the
// bounds are straight day counts to be compared with ole_linear(TIME_END).
HistoryResult DayBounds(const std::string& start, const std::string& end, double& lo, double& hi,
                       bool& linear) {
    if (start.empty() || end.empty()) return HistoryResult::BadText;
    const std::optional<platform::LocalTime> first = platform::ParseLocalTime(start);
    const std::optional<platform::LocalTime> last = platform::ParseLocalTime(end + " 23:59:59");
    if (!first || !last) return HistoryResult::BadText;
    // The days' times as the column stores them, counted straight through.
    const double firstDays = platform::LinearDaysOf(platform::AutomationDateOf(*first));
    lo = firstDays - kHalfSecond;
    hi = platform::LinearDaysOf(platform::AutomationDateOf(*last)) + kHalfSecond;
    linear = firstDays < 1.0;
    return HistoryResult::Ok;
}

void BindDateOrNull(CHistoryStatement& st, int index, const COleDateTime& d) {
    if (d.IsValid())
        st.BindDouble(index, d.m_dt);
    else
        st.BindNull(index);
}

void BindCountOrNull(CHistoryStatement& st, int index, std::int64_t value) {
    if (value < 0)
        st.BindNull(index);
    else
        st.BindText(index, std::to_string(value));
}

void BindOptionalText(CHistoryStatement& st, int index, const std::optional<std::string>& t) {
    if (t)
        st.BindText(index, *t);
    else
        st.BindNull(index);
}

std::int64_t SumOrZero(const CHistoryStatement& st, int column) {
    return st.ColumnType(column) == SQLITE_NULL ? 0 : st.ColumnInt64(column);
}

std::int32_t ClampTo32(std::int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// Gives the copy the mode of the file it replaces (the engine creates it 0644, which would take
// the other users' access to the shared history away) and puts it on disk.
bool SettleCopy(const std::string& copy, const std::string& original) {
    struct stat st {};
    if (::lstat(original.c_str(), &st) != 0) return false;
    const int fd = ::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fchmod(fd, st.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool MakeEmptyCopy(const std::string& copy, const std::string& original) {
    struct stat st {};
    if (::lstat(original.c_str(), &st) != 0) return false;
    const int fd = ::open(copy.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    ::close(fd);
    if (!ok) ::unlink(copy.c_str());
    return ok;
}

// A compaction killed half-way leaves its copy and the copy's journal. Removed by the next
// writer, which holds the writer lock, so no compaction runs but one whose copy is locked
// already (between its end and the copy taking the file's place): that copy is kept.
void RemoveCompactionLeftovers(const std::string& path) {
    const std::string temp = CompactionTempPath(path);
    struct stat st {};
    if (::lstat((temp + "-journal").c_str(), &st) == 0) ::unlink((temp + "-journal").c_str());
    if (::lstat(temp.c_str(), &st) != 0) return;
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        if (!free) return;
    }
    ::unlink(temp.c_str());
}

// A rollback journal beside the file that holds something: a write that was cut off left it (a
// writer's live one too, which then holds the writer lock). A link there is no journal of ours.
bool HasWriteJournal(const std::string& path) {
    struct stat st {};
    return ::lstat((path + "-journal").c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

void SyncFolder(const std::string& path) {
    const int fd = ::open(platform::DirName(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string CompactionTempPath(const std::string& path) {
    return platform::DirName(path) + "/tmp.mdb";
}

CHistoryDb::~CHistoryDb() {
    Release();
    if (handedLockFd_ >= 0) ::close(handedLockFd_);
}

HistoryResult CHistoryDb::Exec(const char* sql) {
    if (!db_) return HistoryResult::NotOpen;
    const EngineCode rc(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
    return rc.IsOk() ? HistoryResult::Ok : MapEngineError(rc);
}

HistoryResult CHistoryDb::Open(const std::string& path, const std::optional<std::string>& password) {
    Release();
    path_ = path;
    password_ = password.value_or(std::string());
    readOnly_ = false;
    lastOpenResult_ = OpenOrCreate();
    // The journal's table joins any file a writer opens (older files lack it; readers do not
    // need it).
    if (lastOpenResult_ == HistoryResult::Ok) lastOpenResult_ = Exec(RunningTableSql());
    // The same for the marks of roaming connections.
    if (lastOpenResult_ == HistoryResult::Ok) lastOpenResult_ = Exec(MarksTableSql());
    if (lastOpenResult_ == HistoryResult::Ok) lastOpenResult_ = Exec(TimelineTableSql());
    if (lastOpenResult_ == HistoryResult::Ok) RemoveCompactionLeftovers(path_);
    if (lastOpenResult_ != HistoryResult::Ok) Release();
    return lastOpenResult_;
}

HistoryResult CHistoryDb::OpenForReading(const std::string& path,
                                        const std::optional<std::string>& password) {
    Release();
    path_ = path;
    password_ = password.value_or(std::string());
    readOnly_ = true;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0)
        lastOpenResult_ = errno == ENOENT ? HistoryResult::NoFile : HistoryResult::EngineError;
    else if (!S_ISREG(st.st_mode))
        lastOpenResult_ = HistoryResult::NotHistory;
    else if (st.st_size == 0)
        lastOpenResult_ = HistoryResult::NoFile;  // a writer is creating it right now
    else {
        lastOpenResult_ = OpenReadingConnection();
        // A read-only connection cannot roll back a hot journal: every read fails until then.
        if (lastOpenResult_ != HistoryResult::Ok && HasWriteJournal(path_)) {
            Release();
            lastOpenResult_ = CompleteInterruptedWrite(lastOpenResult_);
            if (lastOpenResult_ == HistoryResult::Ok) lastOpenResult_ = OpenReadingConnection();
        }
    }
    if (lastOpenResult_ != HistoryResult::Ok) Release();
    return lastOpenResult_;
}

HistoryResult CHistoryDb::OpenReadingConnection() {
    if (sqlite3_open_v2(path_.c_str(), &db_, kOpenFlags | SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return HistoryResult::NotHistory;
    sqlite3_busy_timeout(db_, kReaderWaitMs);
    return CheckFile();
}

HistoryResult CHistoryDb::CompleteInterruptedWrite(HistoryResult failed) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failed;
    // The writer's own lock: a writer that has the file completes the write itself.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return failed;
    }
    const std::string folder = platform::DirName(path_);
    HistoryResult r = HistoryResult::InterruptedWrite;
    if (::access(path_.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db, kOpenFlags | SQLITE_OPEN_READWRITE, nullptr) ==
                SQLITE_OK &&
            sqlite3_db_readonly(db, "main") == 0) {
            sqlite3_busy_timeout(db, kReaderWaitMs);
            // The first read of a connection that may write rolls the hot journal back.
            const EngineCode rc(
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr));
            r = rc.IsOk()                         ? HistoryResult::Ok
                : rc.Primary() == SQLITE_READONLY ? HistoryResult::InterruptedWrite
                                                  : MapEngineError(rc);
        }
        if (db) sqlite3_close_v2(db);
    }
    ::close(fd);  // after the engine's connection: the writer lock goes last
    return r;
}

HistoryResult CHistoryDb::OpenOrCreate() {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0)
        return errno == ENOENT ? Create() : HistoryResult::EngineError;
    if (!S_ISREG(st.st_mode)) return HistoryResult::NotHistory;
    // An empty file is what an interrupted creation leaves: it holds nothing to keep.
    if (st.st_size == 0) return Create();
    return OpenExisting();
}

HistoryResult CHistoryDb::TakeWriterLock(int fd) {
    if (fd < 0) return errno == EACCES ? HistoryResult::ReadOnly : HistoryResult::EngineError;
    lockFd_ = fd;
    // Writers take turns: one that finds the file taken waits a while for it.
    switch (platform::WaitForFileLock(fd, std::chrono::milliseconds(BusyTimeoutMs))) {
    case platform::FileLockResult::Locked:
        return HistoryResult::Ok;
    case platform::FileLockResult::InUse:
        return HistoryResult::InUse;
    case platform::FileLockResult::NotUsable:
        break;
    }
    return HistoryResult::EngineError;
}

HistoryResult CHistoryDb::OpenExisting() {
    HistoryResult r = HistoryResult::Ok;
    if (handedLockFd_ >= 0) {
        lockFd_ = handedLockFd_;
        handedLockFd_ = -1;
    } else {
        r = TakeWriterLock(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (r != HistoryResult::Ok) return r;
    }
    const EngineCode rc(
        sqlite3_open_v2(path_.c_str(), &db_, kOpenFlags | SQLITE_OPEN_READWRITE, nullptr));
    if (!rc.IsOk()) return MapEngineError(rc);
    // The engine falls back to reading a file it may not write; connections would go unrecorded.
    if (sqlite3_db_readonly(db_, "main") == 1) return HistoryResult::ReadOnly;
    sqlite3_busy_timeout(db_, kWriterWaitMs);
    return CheckFile();
}

// The marks, the password gate and the tables of a history file, read in one transaction.
HistoryResult CHistoryDb::CheckFile() {
    HistoryResult r = Exec("BEGIN");
    if (r != HistoryResult::Ok) return r;
    // The read lock goes with the transaction whatever the checks find.
    struct EndRead {
        CHistoryDb& db;
        ~EndRead() {
            if (db.db_ && !sqlite3_get_autocommit(db.db_))
                (void)db.Exec("ROLLBACK");  // a read only: nothing to undo but the lock
        }
    } endRead{*this};
    std::int64_t appId = 0, version = 0;
    {
        CHistoryStatement a(db_, "PRAGMA application_id");
        const EngineCode rc = a.Step();
        if (!rc.IsRow()) return MapEngineError(rc);
        appId = a.ColumnInt64(0);
        CHistoryStatement v(db_, "PRAGMA user_version");
        const EngineCode rv = v.Step();
        if (!rv.IsRow()) return MapEngineError(rv);
        version = v.ColumnInt64(0);
    }
    if (appId != kHistoryApplicationId || version < 1) return HistoryResult::NotHistory;
    if (version > kHistorySchemaVersion) return HistoryResult::NewerVersion;

    HistoryGate gate;
    {
        CHistoryStatement g(db_, "SELECT SALT, ITERATIONS, HASH FROM HISTORY_GATE LIMIT 1");
        // No such table: some other SQLite file with our marks. Anything else: the engine's.
        if (g.PrepareResult().Code() == SQLITE_ERROR) return HistoryResult::NotHistory;
        if (!g.PrepareResult().IsOk()) return MapEngineError(g.PrepareResult());
        const EngineCode rc = g.Step();
        if (rc.IsDone()) return HistoryResult::NotHistory;
        if (!rc.IsRow()) return MapEngineError(rc);
        gate.salt = g.ColumnText(0);
        const std::int64_t n = g.ColumnInt64(1);
        gate.iterations = n > 0 && n < INT32_MAX ? static_cast<int>(n) : 0;
        gate.hash = g.ColumnText(2);
    }
    if (!HistoryGateAccepts(gate, password_)) return HistoryResult::WrongPassword;
    {
        CHistoryStatement t(db_, kHistorySchemaCheckSql);
        const EngineCode rc = t.Step();
        if (!rc.IsRow()) return MapEngineError(rc);
        if (t.ColumnInt64(0) != kHistorySchemaObjects) return HistoryResult::NotHistory;
    }
    if (version < kHistorySchemaVersion) {
        r = Exec(HistoryUpgradeSql().c_str());
        if (r != HistoryResult::Ok) return r;
    }
    r = Exec("COMMIT");
    if (r != HistoryResult::Ok) return r;
    const EngineCode rc(sqlite3_create_function(db_, "ole_linear", 1,
                                                SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                OleLinear, nullptr, nullptr));
    return rc.IsOk() ? HistoryResult::Ok : MapEngineError(rc);
}

HistoryResult CHistoryDb::Create() {
    // O_EXCL: a file that appeared meanwhile is opened, never overwritten.
    int fd = ::open(path_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0660);
    if (fd >= 0) ::fchmod(fd, 0660);  // shared with the data folder's group whatever the umask
    if (fd < 0) {
        if (errno != EEXIST) return HistoryResult::CreateFailed;
        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
            return OpenExisting();
        // Empty: left by a creation that was interrupted, or one running now (then in use).
        fd = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    }
    const HistoryResult locked = TakeWriterLock(fd);
    if (locked != HistoryResult::Ok)
        return locked == HistoryResult::InUse ? locked : HistoryResult::CreateFailed;
    struct stat now {};
    if (::fstat(lockFd_, &now) == 0 && now.st_size != 0) {
        // Another writer made the file while this one waited for it: theirs is used, never undone.
        handedLockFd_ = lockFd_;
        lockFd_ = -1;
        return OpenExisting();
    }
    HistoryGate gate;
    bool ok = MakeHistoryGate(password_, gate);
    ok = ok && sqlite3_open_v2(path_.c_str(), &db_, kOpenFlags | SQLITE_OPEN_READWRITE,
                               nullptr) == SQLITE_OK;
    if (ok) sqlite3_busy_timeout(db_, kWriterWaitMs);
    ok = ok && Exec("BEGIN EXCLUSIVE") == HistoryResult::Ok;
    ok = ok && Exec(("PRAGMA application_id=" + std::to_string(kHistoryApplicationId) +
                     ";PRAGMA user_version=" + std::to_string(kHistorySchemaVersion))
                        .c_str()) == HistoryResult::Ok;
    ok = ok && Exec(HistorySchemaSql().c_str()) == HistoryResult::Ok;
    if (ok) {
        CHistoryStatement ins(db_,
                              "INSERT INTO HISTORY_GATE(SALT, ITERATIONS, HASH) VALUES(?1,?2,?3)");
        ins.BindBlob(1, gate.salt);
        ins.BindInt64(2, gate.iterations);
        ins.BindBlob(3, gate.hash);
        ok = ins.Step().IsDone();
    }
    ok = ok && Exec("COMMIT") == HistoryResult::Ok;
    ok = ok && sqlite3_create_function(db_, "ole_linear", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       nullptr, OleLinear, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // The file is ours and holds nothing yet: take it away so the next start tries again.
        Release();
        ::unlink(path_.c_str());
        return HistoryResult::CreateFailed;
    }
    platform::SetFileAttributesOf(path_, platform::kFileAttributeHidden);
    return HistoryResult::Ok;
}

HistoryResult CHistoryDb::Close() {
    Release();
    return HistoryResult::Ok;
}

void CHistoryDb::Release() {
    table_.reset();
    if (db_) sqlite3_close_v2(db_);  // a statement still open only defers the close
    db_ = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void CHistoryDb::OpenTable() {
    table_.reset();
    if (db_) table_ = std::make_unique<CDbHistoryAllRecordset>(db_);
}

void CHistoryDb::CloseTable() {
    table_.reset();
}

HistoryResult CHistoryDb::GetEntryNames(std::vector<std::string>& names) {
    names.clear();
    if (!db_) return HistoryResult::NotOpen;
    CHistoryStatement st(db_, "SELECT ENTRY FROM RAS_HISTORY_ENTRIES WHERE ROWS > 0");
    EngineCode rc = st.Step();
    for (; rc.IsRow(); rc = st.Step()) names.push_back(st.ColumnText(0));
    return rc.IsDone() ? HistoryResult::Ok : MapEngineError(rc);
}

HistoryResult CHistoryDb::DeleteAll() {
    CloseTable();
    if (!db_) return HistoryResult::NotOpen;
    // Row by row the trigger would take each out of the sums; all go, and the sums with them.
    const std::string sql =
        "BEGIN;DROP TRIGGER RAS_HISTORY_REMOVE;DELETE FROM RAS_HISTORY;"
        "DELETE FROM RAS_HISTORY_DAYS;DELETE FROM RAS_HISTORY_ENTRIES;" +
        HistoryRemoveTriggerSql() + "COMMIT;";
    const HistoryResult r = Exec(sql.c_str());
    if (r != HistoryResult::Ok) (void)Exec("ROLLBACK");  // the failure said is the first one
    return r;
}

HistoryResult CHistoryDb::InsertRecord(const std::string& entry, const COleDateTime& start,
                                      const COleDateTime& end, const COleDateTimeSpan& duration,
                                      std::int64_t sent, std::int64_t received,
                                      std::int64_t freeLeft, std::int64_t capLeft,
                                      std::int32_t charge) {
    if (!db_) return HistoryResult::NotOpen;
    CHistoryStatement st(db_,
                         "INSERT INTO RAS_HISTORY(ENTRY, TIME_START, TIME_END, TIME_DURATION, "
                         "DATA_SEND, DATA_RECV, LEFT_FREE, LEFT_LIMIT, CHARGE) "
                         "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)");
    st.BindText(1, entry);
    BindDateOrNull(st, 2, start);
    BindDateOrNull(st, 3, end);
    st.BindDouble(4, duration.m_span);
    st.BindText(5, std::to_string(sent));
    st.BindText(6, std::to_string(received));
    BindCountOrNull(st, 7, freeLeft);
    BindCountOrNull(st, 8, capLeft);
    BindCountOrNull(st, 9, charge);
    const EngineCode rc = st.Step();
    return rc.IsDone() ? HistoryResult::Ok : MapEngineError(rc);
}

HistoryResult CHistoryDb::InsertRecords(const std::vector<HistoryRecord>& rows) {
    HistoryResult r = Exec("BEGIN");
    if (r != HistoryResult::Ok) return r;
    {
        CHistoryStatement st(db_,
                             "INSERT INTO RAS_HISTORY(ENTRY, TIME_START, TIME_END, TIME_DURATION, "
                             "DATA_SEND, DATA_RECV, LEFT_FREE, LEFT_LIMIT, CHARGE) "
                             "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)");
        for (const auto& row : rows) {
            BindOptionalText(st, 1, row.ENTRY);
            BindDateOrNull(st, 2, row.TIME_START);
            BindDateOrNull(st, 3, row.TIME_END);
            st.BindDouble(4, row.TIME_DURATION.m_dt);
            BindOptionalText(st, 5, row.DATA_SEND);
            BindOptionalText(st, 6, row.DATA_RECV);
            BindOptionalText(st, 7, row.LEFT_FREE);
            BindOptionalText(st, 8, row.LEFT_LIMIT);
            BindOptionalText(st, 9, row.CHARGE);
            const EngineCode rc = st.Step();
            st.Reset();
            if (!rc.IsDone()) {
                r = MapEngineError(rc);
                break;
            }
        }
    }
    if (r != HistoryResult::Ok) {
        (void)Exec("ROLLBACK");  // the failure said is the first one
        return r;
    }
    return Exec("COMMIT");
}

HistoryResult CHistoryDb::GetEntryTotals(const std::string& entry, EntryTotals& out) {
    out = EntryTotals();
    if (entry.empty()) return HistoryResult::BadText;
    if (!db_) return HistoryResult::NotOpen;
    CHistoryStatement st(db_,
                         "SELECT DURATION, SENT, RECV FROM RAS_HISTORY_ENTRIES WHERE ENTRY = ?1");
    st.BindText(1, entry);
    const EngineCode rc = st.Step();
    if (rc.IsDone()) return HistoryResult::Ok;  // no row of that entry: every sum 0
    if (!rc.IsRow()) return MapEngineError(rc);
    out.duration = platform::DayCount(st.ColumnDouble(0));
    out.sent = st.ColumnInt64(1);
    out.received = st.ColumnInt64(2);
    return HistoryResult::Ok;
}

HistoryResult CHistoryDb::GetEndTimeRange(std::optional<platform::LocalTime>& earliest,
                                          std::optional<platform::LocalTime>& latest) {
    earliest.reset();
    latest.reset();
    if (!db_) return HistoryResult::NotOpen;
    // Only values that are dates count; the index answers each in a step.
    const char* sql[2] = {
        "SELECT min(TIME_END) FROM RAS_HISTORY WHERE TIME_END >= ?1 AND TIME_END <= ?2",
        "SELECT max(TIME_END) FROM RAS_HISTORY WHERE TIME_END >= ?1 AND TIME_END <= ?2"};
    std::optional<platform::LocalTime>* out[2] = {&earliest, &latest};
    for (int i = 0; i < 2; ++i) {
        CHistoryStatement st(db_, sql[i]);
        st.BindDouble(1, -657434.99999);  // 0100-01-01 23:59:59 is the smallest raw value
        st.BindDouble(2, platform::AutomationDateOf(platform::kLastLocalTime));
        const EngineCode rc = st.Step();
        if (!rc.IsRow()) return MapEngineError(rc);
        *out[i] = ReadDateColumn(st, 0).ToLocalTime();
    }
    // An empty table gives one row of no values: both bounds none, the result Ok.
    return HistoryResult::Ok;
}

HistoryResult CHistoryDb::GetPeriodTotals(const std::string& start, const std::string& end,
                                         PeriodTotals& out) {
    out = PeriodTotals();
    double lo, hi;
    bool linear;
    HistoryResult r = DayBounds(start, end, lo, hi, linear);
    if (r != HistoryResult::Ok) return r;
    if (!db_) return HistoryResult::NotOpen;
    // From 1899-12-31 on, the sums per day answer; before it, where the stored values are not
    // ordered as numbers, the rows themselves.
    const char* sql =
        linear ? kLinearSumsSql.c_str()
               : "SELECT sum(ROWS), sum(DURATION), sum(SENT), sum(RECV), sum(FREE), sum(CAP), "
                 "sum(CHARGE) FROM RAS_HISTORY_DAYS WHERE DAY >= ?1 AND DAY <= ?2";
    CHistoryStatement st(db_, sql);
    if (linear) {
        st.BindDouble(1, lo);
        st.BindDouble(2, hi);
    } else {
        st.BindInt64(1, std::llround(lo + kHalfSecond));
        st.BindInt64(2, static_cast<std::int64_t>(std::floor(hi)));
    }
    const EngineCode rc = st.Step();
    if (rc.IsDone()) return HistoryResult::NoRow;
    if (!rc.IsRow()) return MapEngineError(rc);
    if (SumOrZero(st, 0) <= 0) return HistoryResult::Ok;  // no row in the range: every figure 0
    out.duration = platform::DayCount(st.ColumnDouble(1));
    out.sent = SumOrZero(st, 2);
    out.received = SumOrZero(st, 3);
    out.freeLeft = SumOrZero(st, 4);
    out.capLeft = SumOrZero(st, 5);
    out.charge = ClampTo32(SumOrZero(st, 6));
    return HistoryResult::Ok;
}

HistoryResult CHistoryDb::DeletePeriod(const std::string& start, const std::string& end) {
    double lo, hi;
    bool linear;
    HistoryResult r = DayBounds(start, end, lo, hi, linear);
    if (r != HistoryResult::Ok) return r;
    if (!db_) return HistoryResult::NotOpen;
    CloseTable();
    if (linear) {
        CHistoryStatement st(db_,
                             "DELETE FROM RAS_HISTORY WHERE ole_linear(TIME_END) >= ?1 AND "
                             "ole_linear(TIME_END) < ?2");
        st.BindDouble(1, lo);
        st.BindDouble(2, hi);
        const EngineCode rc = st.Step();
        return rc.IsDone() ? HistoryResult::Ok : MapEngineError(rc);
    }
    // Whole days go: their sums go with them, the entries' sums lose what the days held, and
    // the rows are deleted without taking each out of the sums one by one.
    r = Exec("BEGIN");
    if (r != HistoryResult::Ok) return r;
    auto step = [&](const std::string& sql, bool days) {
        if (r != HistoryResult::Ok) return;
        CHistoryStatement st(db_, sql.c_str());
        if (days) {
            st.BindInt64(1, std::llround(lo + kHalfSecond));
            st.BindInt64(2, static_cast<std::int64_t>(std::floor(hi)));
        } else {
            st.BindDouble(1, lo);
            st.BindDouble(2, hi);
        }
        const EngineCode rc = st.Step();
        if (!rc.IsDone()) r = MapEngineError(rc);
    };
    step(
        "UPDATE RAS_HISTORY_ENTRIES SET ROWS = ROWS - d.N, DURATION = DURATION - d.D, "
        "SENT = SENT - d.S, RECV = RECV - d.R FROM (SELECT ENTRY AS NAME, count(*) AS N, "
        "total(coalesce(" + CountedDurationSql("TIME_DURATION") + ", 0.0)) AS D, sum(coalesce(" +
            CountedFigureSql("DATA_SEND") + ", 0)) AS S, sum(coalesce(" +
            CountedFigureSql("DATA_RECV") + ", 0)) AS R FROM RAS_HISTORY "
        "WHERE TIME_END >= ?1 AND TIME_END < ?2 AND ENTRY IS NOT NULL GROUP BY ENTRY) AS d "
        "WHERE RAS_HISTORY_ENTRIES.ENTRY = d.NAME",
        false);
    if (r == HistoryResult::Ok) r = Exec("DROP TRIGGER RAS_HISTORY_REMOVE");
    step("DELETE FROM RAS_HISTORY WHERE TIME_END >= ?1 AND TIME_END < ?2", false);
    step("DELETE FROM RAS_HISTORY_DAYS WHERE DAY >= ?1 AND DAY <= ?2", true);
    if (r == HistoryResult::Ok) r = Exec(HistoryRemoveTriggerSql().c_str());
    if (r == HistoryResult::Ok) r = Exec("COMMIT");
    if (r != HistoryResult::Ok) (void)Exec("ROLLBACK");  // the failure said is the first one
    return r;
}

HistoryResult CHistoryDb::Compact(const std::optional<std::string>& path,
                                 const std::optional<std::string>& password) {
    const std::string source = path.value_or(path_);
    const bool ours = IsOpen() && source == path_;
    CHistoryDb other;
    sqlite3* db = db_;
    if (!ours) {
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
            return HistoryResult::CompactFailed;
        if (other.Open(source, path ? password : std::optional<std::string>(password_)) !=
            HistoryResult::Ok)
            return HistoryResult::CompactFailed;
        db = other.db_;
    }
    CloseTable();
    const std::string temp = CompactionTempPath(source);
    // A copy left by an earlier compaction that could not replace the file.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return HistoryResult::CompactFailed;
    // Made empty with the history's mode before the engine writes it (its journal takes the
    // same mode): a compaction killed half-way leaves nothing more open than the history.
    if (!MakeEmptyCopy(temp, source)) return HistoryResult::CompactFailed;
    {
        CHistoryStatement vacuum(db, "VACUUM INTO ?1");
        vacuum.BindText(1, temp);
        if (!vacuum.Step().IsDone() || !SettleCopy(temp, source)) {
            ::unlink(temp.c_str());
            return HistoryResult::CompactFailed;
        }
    }
    // The copy carries the writer lock before it takes the file's place, so that no other
    // writer can come in between.
    int copyLock = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (copyLock >= 0 && ::flock(copyLock, LOCK_EX | LOCK_NB) != 0) {
        ::close(copyLock);
        copyLock = -1;
    }
    if (ours)
        Release();
    else
        other.Release();
    platform::SetFileAttributesOf(source, platform::kFileAttributeNormal);
    const bool replaced = ::rename(temp.c_str(), source.c_str()) == 0;
    if (replaced)
        SyncFolder(source);
    else
        ::unlink(temp.c_str());
    platform::SetFileAttributesOf(source, platform::kFileAttributeHidden);
    if (ours && replaced) handedLockFd_ = copyLock;
    else if (copyLock >= 0) ::close(copyLock);
    if (ours) (void)Open(path_, password_);  // its result stays in LastOpenResult()
    return replaced ? HistoryResult::Ok : HistoryResult::CompactFailed;
}
