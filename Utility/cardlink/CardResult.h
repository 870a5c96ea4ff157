#pragma once
// Result codes of the card commands.
#include <cstdint>

namespace cardlink {

enum CardResult : int {
    kCardOk = 0,
    kCardNotOk = 3,      // the final result was not OK
    kCardBadAnswer = 4,  // the answer was not in the expected form
    kCardNoInfo = 5,     // three passes gave only "OK"
    kCardNoAnswer = 8,   // Transact failed
    kSimBusy = 0x2001,
    kSimReady = 0x2002,
    kSimPinRequired = 0x2003,
    kSimPukRequired = 0x2004,
    kSimFailure = 0x2005,
    kSimWrong = 0x2006,
    kSimNotInserted = 0x2007,
    kPinLockOff = 0x3000,
    kPinLockOn = 0x3001,
    kCmeErrorBase = 0x4000,  // + the number of "+CME ERROR: n"
};

// 0x4000 + n, computed without overflow for any n the card may send.
inline int CmeErrorCode(int n) {
    return static_cast<int>(static_cast<std::uint32_t>(kCmeErrorBase) +
                            static_cast<std::uint32_t>(n));
}

}  // namespace cardlink
