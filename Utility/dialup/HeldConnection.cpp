#include "dialup/HeldConnection.h"

using platform::LocalTime;

namespace {

// The moment a connection `milliseconds` long came up, by whole seconds as its row counts them.
LocalTime StartOf(LocalTime now, std::uint64_t milliseconds) {
    return now - std::chrono::seconds(static_cast<std::int64_t>(milliseconds / 1000));
}

}  // namespace

ConnectionSnapshot HeldConnection::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    ConnectionSnapshot s = connection_;
    s.link = static_cast<std::int64_t>(handle_);
    return s;
}

platform::HRasConn HeldConnection::Handle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handle_;
}

platform::RasConn HeldConnection::Monitored() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return monitored_;
}

bool HeldConnection::IsUp() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connection_.state == ConnectionState::Up;
}

void HeldConnection::BeginDial(const std::string& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    handle_ = 0;
    connection_ = ConnectionSnapshot{};
    connection_.entry = entry;
    last_ = {};
}

void HeldConnection::SetHandle(platform::HRasConn handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    handle_ = handle;
}

void HeldConnection::ReleaseHandle() {
    SetHandle(0);
}

void HeldConnection::Adopt(const platform::RasConn& found, LocalTime now) {
    std::lock_guard<std::mutex> lock(mutex_);
    monitored_ = found;
    if (handle_ == 0) handle_ = found.handle;
    connection_.state = ConnectionState::Up;
    connection_.entry = found.entryName;
    connection_.start = now;
    connection_.sent = connection_.received = 0;
    connection_.milliseconds = 0;
    connection_.end.reset();
    last_ = {};
}

void HeldConnection::SetMonitored(const platform::RasConn& record) {
    std::lock_guard<std::mutex> lock(mutex_);
    monitored_ = record;
}

void HeldConnection::MarkEnded(LocalTime end) {
    std::lock_guard<std::mutex> lock(mutex_);
    connection_.state = ConnectionState::Ended;
    connection_.end = end;
}

void HeldConnection::Count(const platform::RasStats& now, LocalTime at) {
    std::lock_guard<std::mutex> lock(mutex_);
    StatisticsTotals totals{connection_.sent, connection_.received, connection_.milliseconds};
    AccumulateStatistics(now, last_, totals);
    connection_.sent = totals.BytesSent;
    connection_.received = totals.BytesReceived;
    connection_.milliseconds = totals.ConnectMilliseconds;
    connection_.start = StartOf(at, connection_.milliseconds);
}
