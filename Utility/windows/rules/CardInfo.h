#pragma once
// What the card information dialog shows, read from the card: the USIM's own number and the
// card's firmware version.
#include <string>

#include "cardlink/CardError.h"

namespace cardlink {
class CCardModem;
}

struct CardInfo {
    std::string phoneNumber;  // as the card gives it; "" when none is stored, "..." while busy
    std::string version;      // the first line of the firmware version answer
};

// The number's stand-in while the USIM is still busy after power-up.
inline constexpr const char* kBusyPhoneNumber = "...";

// Both values from a card whose port is open and prepared. Accepted, or the error of the query
// that failed (a busy USIM is not a failure of the number query).
[[nodiscard]] cardlink::CardStatus ReadCardInfo(cardlink::CCardModem& modem, CardInfo& info);
