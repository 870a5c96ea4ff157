#pragma once
// What went wrong with a card command, as data: the kind of failure, and for a mobile-equipment
// error ("+CME ERROR: n") its number in the 3GPP TS 27.007 list.
#include <array>

#include "platform/base/Outcome.h"

namespace cardlink {

enum class CardErrorKind {
    NotOk,            // the final result was not OK
    BadAnswer,        // the answer was not in the expected form (or an argument cannot be sent)
    OnlyOk,           // every pass gave only "OK": the information never came
    NoAnswer,         // the engine got no answer (the exchange failed)
    MobileEquipment,  // "+CME ERROR: n"; the number is in CardError::number
    Unconfirmed,      // the card said OK, but its state read afterwards says it was not done
};

inline constexpr std::array kAllCardErrorKinds = {
    CardErrorKind::NotOk,    CardErrorKind::BadAnswer,       CardErrorKind::OnlyOk,
    CardErrorKind::NoAnswer, CardErrorKind::MobileEquipment, CardErrorKind::Unconfirmed,
};

// The 27.007 mobile-equipment errors the utility meets, by their numbers in the standard. A card
// may send any other number; it is kept as it came (CardError::number).
enum class MobileEquipmentError {
    PhoneFailure = 0,
    NotAllowed = 3,
    NotSupported = 4,
    SimNotInserted = 10,
    SimPinRequired = 11,
    SimPukRequired = 12,
    SimFailure = 13,
    SimBusy = 14,
    SimWrong = 15,
    IncorrectPassword = 16,
    SimPin2Required = 17,
    SimPuk2Required = 18,
    NoNetworkService = 30,
    NetworkTimeout = 31,
    Unknown = 100,
};

struct CardError {
    CardErrorKind kind = CardErrorKind::BadAnswer;
    int number = 0;  // MobileEquipment only: the number after "+CME ERROR: " (0 to kMaxCmeError)

    static constexpr CardError Of(CardErrorKind kind) { return {kind, 0}; }
    static constexpr CardError Equipment(int number) {
        return {CardErrorKind::MobileEquipment, number};
    }
    static constexpr CardError Equipment(MobileEquipmentError error) {
        return Equipment(static_cast<int>(error));
    }
    // A mobile-equipment error with this 27.007 number.
    constexpr bool Is(MobileEquipmentError error) const {
        return kind == CardErrorKind::MobileEquipment && number == static_cast<int>(error);
    }
    friend constexpr bool operator==(const CardError&, const CardError&) = default;
};

// A card command's answer: the value it reads, or what went wrong.
template <class T>
using CardOutcome = platform::Outcome<T, CardError>;

// The value of a command that reads nothing: it was accepted.
struct Accepted {
    friend constexpr bool operator==(Accepted, Accepted) = default;
};
using CardStatus = CardOutcome<Accepted>;

// The error side of a CardOutcome, as written at a return.
constexpr platform::Failed<CardError> CardFailure(CardErrorKind kind) {
    return {CardError::Of(kind)};
}
constexpr platform::Failed<CardError> CardFailure(CardError error) {
    return {error};
}

}  // namespace cardlink
