#pragma once
// What the card's answer to a PIN check change or a PIN change means for the dialog asking.
#include "cardlink/CardError.h"

enum class PinAttemptOutcome {
    Accepted,   // the card took the PIN
    AskAgain,   // a wrong PIN with attempts left: 118/119, then ask again
    Blocked,    // the last attempt was wrong, or the card wants the PUK: 120/121
    CommError,  // any other answer: the communication error
};

// result: of SetPinLock or ChangePin; attemptsBefore: the attempts the card allowed before it.
[[nodiscard]] PinAttemptOutcome ClassifyPinAttempt(const cardlink::CardStatus& result,
                                                   int attemptsBefore);
