#pragma once
// Spelling a card command's expected answer in a test, and printing the answer it got.
#include <ostream>
#include <string>

#include "cardlink/CCardModem.h"

namespace cardlink {

// An expected failure: `EXPECT_EQ(modem.GetPinStatus(), Fails(CardErrorKind::BadAnswer))`.
inline platform::Failed<CardError> Fails(CardErrorKind kind) {
    return CardFailure(kind);
}
// An expected "+CME ERROR: n".
inline platform::Failed<CardError> Cme(MobileEquipmentError error) {
    return CardFailure(CardError::Equipment(error));
}
inline platform::Failed<CardError> Cme(int number) {
    return CardFailure(CardError::Equipment(number));
}

inline std::ostream& operator<<(std::ostream& os, const CardError& error) {
    os << "CardError{kind " << static_cast<int>(error.kind);
    if (error.kind == CardErrorKind::MobileEquipment) os << ", +CME ERROR: " << error.number;
    return os << "}";
}

namespace expect_detail {
inline void PrintValue(std::ostream& os, Accepted) {
    os << "accepted";
}
inline void PrintValue(std::ostream& os, SimState state) {
    os << "SimState " << static_cast<int>(state);
}
inline void PrintValue(std::ostream& os, PinLock lock) {
    os << "PinLock " << static_cast<int>(lock);
}
inline void PrintValue(std::ostream& os, const PhoneNumber& number) {
    os << "\"" << number.number << "\" type " << number.type;
}
inline void PrintValue(std::ostream& os, const ContextSlots& slots) {
    for (const std::string& slot : slots) os << "[" << slot << "]";
}
inline void PrintValue(std::ostream& os, const std::string& text) {
    os << "\"" << text << "\"";
}
inline void PrintValue(std::ostream& os, int value) {
    os << value;
}
inline void PrintValue(std::ostream& os, Registration registration) {
    os << "Registration " << static_cast<int>(registration);
}
}  // namespace expect_detail

template <class T>
void PrintTo(const CardOutcome<T>& outcome, std::ostream* os) {
    if (outcome)
        expect_detail::PrintValue(*os, outcome.value());
    else
        *os << outcome.error();
}

inline void PrintTo(EngineResult result, std::ostream* os) {
    *os << "EngineResult " << static_cast<int>(result);
}
inline void PrintTo(SerialResult result, std::ostream* os) {
    *os << "SerialResult " << static_cast<int>(result);
}

}  // namespace cardlink
