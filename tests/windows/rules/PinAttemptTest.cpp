#include <gtest/gtest.h>

#include "windows/rules/PinAttempt.h"

namespace {

using cardlink::CardError;
using cardlink::CardErrorKind;
using cardlink::CardFailure;
using cardlink::CardStatus;
using cardlink::MobileEquipmentError;

CardStatus Equipment(MobileEquipmentError error) {
    return CardFailure(CardError::Equipment(error));
}

TEST(ClassifyPinAttempt, TheCardsAnswerAndTheAttemptsLeftBeforeIt) {
    struct Case {
        const char* what;
        CardStatus result;
        int before;
        PinAttemptOutcome outcome;
    };
    using enum PinAttemptOutcome;
    const CardStatus ok = cardlink::Accepted{};
    const CardStatus incorrectPassword = Equipment(MobileEquipmentError::IncorrectPassword);
    const Case cases[] = {
        {"accepted", ok, 3, Accepted},
        {"accepted on the last attempt", ok, 1, Accepted},
        {"incorrect password", incorrectPassword, 3, AskAgain},
        {"incorrect password, two left", incorrectPassword, 2, AskAgain},
        {"incorrect password, the last", incorrectPassword, 1, Blocked},
        {"incorrect password, none left", incorrectPassword, 0, Blocked},
        {"PUK required", Equipment(MobileEquipmentError::SimPukRequired), 3, Blocked},
        {"SIM busy", Equipment(MobileEquipmentError::SimBusy), 3, CommError},
        {"not allowed", Equipment(MobileEquipmentError::NotAllowed), 3, CommError},
        {"a number the list does not name", CardFailure(CardError::Equipment(263)), 3, CommError},
        {"plain ERROR", CardFailure(CardErrorKind::NotOk), 3, CommError},
        {"garbled", CardFailure(CardErrorKind::BadAnswer), 3, CommError},
        {"no answer (card gone)", CardFailure(CardErrorKind::NoAnswer), 3, CommError},
        {"only OK", CardFailure(CardErrorKind::OnlyOk), 3, CommError},
        // An OK the lock read afterwards contradicts: not done, and nothing to say it was wrong.
        {"OK not confirmed by the card", CardFailure(CardErrorKind::Unconfirmed), 3, CommError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyPinAttempt(c.result, c.before), c.outcome)
            << c.what << " with " << c.before << " left";
}

}  // namespace
