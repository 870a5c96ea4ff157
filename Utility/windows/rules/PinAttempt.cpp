#include "windows/rules/PinAttempt.h"

#include "cardlink/CardResult.h"

PinAttemptOutcome ClassifyPinAttempt(int result, int attemptsBefore) {
    const int incorrectPassword = cardlink::CmeErrorCode(16);
    const int pukRequired = cardlink::CmeErrorCode(12);
    if (result == cardlink::kCardOk) return PinAttemptOutcome::Accepted;
    if (result == incorrectPassword)
        return attemptsBefore >= 2 ? PinAttemptOutcome::AskAgain : PinAttemptOutcome::Blocked;
    if (result == pukRequired) return PinAttemptOutcome::Blocked;
    return PinAttemptOutcome::CommError;
}
