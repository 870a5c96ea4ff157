#pragma once
// Test messages show the layer's results and dial steps as the numbers the user sees.
#include <ostream>

#include "platform/ppp/RasTypes.h"

namespace platform {

// The number of a result, for a test of a layer that passes the numbers on as int.
constexpr int RasNumber(RasResult result) {
    return static_cast<int>(result);
}

inline void PrintTo(RasResult result, std::ostream* os) {
    *os << static_cast<int>(result);
}
inline std::ostream& operator<<(std::ostream& os, RasResult result) {
    return os << static_cast<int>(result);
}
inline void PrintTo(DialStep step, std::ostream* os) {
    *os << "0x" << std::hex << static_cast<unsigned>(step) << std::dec;
}

}  // namespace platform
