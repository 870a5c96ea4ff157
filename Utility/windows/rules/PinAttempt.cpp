#include "windows/rules/PinAttempt.h"

using cardlink::MobileEquipmentError;

PinAttemptOutcome ClassifyPinAttempt(const cardlink::CardStatus& result, int attemptsBefore) {
    if (result) return PinAttemptOutcome::Accepted;
    if (result.error().Is(MobileEquipmentError::IncorrectPassword))
        return attemptsBefore >= 2 ? PinAttemptOutcome::AskAgain : PinAttemptOutcome::Blocked;
    if (result.error().Is(MobileEquipmentError::SimPukRequired)) return PinAttemptOutcome::Blocked;
    return PinAttemptOutcome::CommError;
}
