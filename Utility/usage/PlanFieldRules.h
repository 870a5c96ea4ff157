#pragma once
// The figures of a charge plan as the plan page and the CLI take them: the accepted range of
// each, and the check of a text typed into a field. Pure functions, no window.
#include <cstdint>
#include <optional>
#include <string_view>

// The page's figure fields, in the order the check on leaving the page goes through them.
enum class PlanField {
    FreePackets,
    FreeCall1,
    PacketCharge2,
    MaxCharge2,
    PacketSize,
    NoticeCharge,
    NoticeRatio
};
inline constexpr int kPlanFieldCount = 7;
inline constexpr PlanField kPlanFieldsInCheckOrder[kPlanFieldCount] = {
    PlanField::FreePackets, PlanField::FreeCall1,  PlanField::PacketCharge2,
    PlanField::MaxCharge2,  PlanField::PacketSize, PlanField::NoticeCharge,
    PlanField::NoticeRatio};

struct PlanFieldRange {
    double min;
    double max;
    bool decimal;              // PacketCharge2: a real number
    bool emptyAllowedOnLeave;  // every field may be empty while it is typed
    bool minEnforcedWhileTyping;
    const char* unit;  // shown with the range ("%"), or empty
};
const PlanFieldRange& RangeOf(PlanField field);

// The plan types (the combo box's items) and the closing days (0 do not reset, 1-31, 32 the
// last day of the month).
inline constexpr int kPlanTypes = 5;
inline constexpr int kChargeDayItems = 33;

enum class CheckMoment { Typing, Leaving };

// What is wrong with a field's text; each has its own message on the page.
enum class FieldVerdict {
    Ok,
    NotDigits,       // an integer field holds a character other than 0-9
    IntOutOfRange,   // a whole number outside the field's range
    NotNumber,       // the decimal field holds other than digits and one "."
    RealOutOfRange,  // a real number outside 0.001 to 999999
};

// The check of one field. While typing, a value below 1 (an integer field) or not above 0 (the
// decimal field) passes, so that "0" or "0." can be typed on the way to a number.
FieldVerdict CheckPlanField(PlanField field, std::string_view text, CheckMoment moment);

// The value of a field's text once it passed the check on leaving; none for an empty text.
// Digits beyond any sensible count read as a value above every range.
std::optional<std::int64_t> WholeValueOf(std::string_view text);
std::optional<double> RealValueOf(std::string_view text);
