#pragma once
// How a failing test shows a dial-up result: its kind and its number.
#include <ostream>

#include "dialup/DialupResults.h"

inline void PrintTo(DialupCode code, std::ostream* os) {
    *os << "dial-up code " << static_cast<int>(code);
}

inline void PrintTo(const DialupResult& result, std::ostream* os) {
    if (const auto ras = result.RasFailure())
        *os << "remote access failure " << static_cast<int>(*ras);
    else
        PrintTo(result.Code().value_or(DialupCode::Success), os);
}
