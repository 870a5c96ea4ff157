#pragma once
// The six figures that the status and result dialogs show for a connection, as display texts:
// the connection time, the bytes sent and received, the estimated charge of the billing period
// and what is left of the free allowance and of the way to the flat cap.
#include <cstdint>
#include <string>

class CUsageAccount;

struct ConnectionFigures {
    std::string time;
    std::string sent;
    std::string received;
    std::string charge;
    std::string freeLeft;
    std::string capLeft;
};

// The charge text when no valid plan is in force.
inline constexpr const char* kNoChargeText = "---";
// Before a charge. The system wrote a backslash, which its Japanese fonts draw as the yen
// sign; in UTF-8 the yen sign is a character of its own.
inline constexpr const char* kChargePrefix = "\u00a5 ";

// charge: whole yen, negative when no plan is in force.
ConnectionFigures FormatConnectionFigures(std::uint64_t connectMilliseconds, std::int64_t sent,
                                          std::int64_t received, std::int32_t charge,
                                          std::int64_t freeLeft, std::int64_t capLeft);

// The figures of the running connection as the accounting follows it. includeRunning: the
// connection is not yet recorded, so the period's charge and allowances are those with its bytes
// added.
ConnectionFigures ReadConnectionFigures(const CUsageAccount& account, bool includeRunning);
