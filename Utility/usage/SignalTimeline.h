#pragma once
// The signal and registration timeline: each reading of the card's signal (time, level, network
// registration) kept in the history file's SIGNAL_TIMELINE, at most one every kTimelineEvery and
// for kTimelineKeepDays days. The rules here are pure; CHistoryDb writes and reads the rows.
#include <chrono>
#include <cstddef>
#include <optional>

#include "platform/base/AutomationDate.h"

inline constexpr std::chrono::seconds kTimelineEvery{5};
inline constexpr int kTimelineKeepDays = 31;
// A reading is read back at most this many at once: 31 days of one every 5 s, so a hostile
// file of millions of rows is read in bounded time and memory.
inline constexpr std::size_t kTimelineMaxRows = 31u * 86400u / 5u;

struct SignalReading {
    platform::LocalTime time;
    int level = 0;         // 0-9 as the card reports it
    int registration = 4;  // 27.007's <stat> (cardlink::Registration), 4 unknown
};

// Whether a reading at now is kept, after the one kept last (none yet): one every
// kTimelineEvery; a clock set back keeps the next reading too.
bool IsReadingDue(std::optional<platform::LocalTime> lastKept, platform::LocalTime now);
// Readings before this go in the pruning step.
platform::LocalTime TimelinePruneBefore(platform::LocalTime now);
// A stored reading's level and registration as they are read back: a level outside 0-9 or a
// registration outside 0-5 (a hand-edited file) reads as none (false).
bool IsStoredReadingValid(long long level, long long registration);
