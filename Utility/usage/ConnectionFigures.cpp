#include "usage/ConnectionFigures.h"

#include "common/Format.h"
#include "usage/CUsageAccount.h"

namespace {
// Byte counts with their unit, in kilobytes above 1 GiB. A count below zero can only come
// from a broken counter; it shows as 0 rather than as a twenty-digit number.
std::string Bytes(std::int64_t n) {
    std::string out;
    FormatByteCount64(out, n < 0 ? 0 : static_cast<std::uint64_t>(n), true, true);
    return out;
}

std::string Charge(std::int32_t yen) {
    if (yen < 0) return kNoChargeText;
    std::string out;
    FormatByteCount64(out, static_cast<std::uint64_t>(yen), false, false);
    return kChargePrefix + out;
}
}  // namespace

ConnectionFigures FormatConnectionFigures(std::uint64_t connectMilliseconds, std::int64_t sent,
                                          std::int64_t received, std::int32_t charge,
                                          std::int64_t freeLeft, std::int64_t capLeft) {
    // The whole count: its low 32 bits alone would turn a connection of more than 2^31 ms
    // (about 25 days) into a negative time.
    return {FormatConnectionTime(connectMilliseconds),
            Bytes(sent),
            Bytes(received),
            Charge(charge),
            Bytes(freeLeft),
            Bytes(capLeft)};
}

ConnectionFigures ReadConnectionFigures(const CUsageAccount& account, bool includeRunning) {
    std::int64_t connectionBytes = 0, freeLeft = 0, capLeft = 0;
    const std::int32_t charge =
        account.GetCurrentCharge(connectionBytes, freeLeft, capLeft, includeRunning);
    const ConnectionSnapshot& c = account.Connection();
    return FormatConnectionFigures(c.milliseconds, c.sent, c.received, charge, freeLeft, capLeft);
}
