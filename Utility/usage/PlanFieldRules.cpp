/*
 * Checks the text of a plan field against a table of ranges and turns it into a number.
 * CheckPlanField looks up the field's range, refuses wrong characters, then converts and compares.
 * The converters map numbers too large to hold to the largest value, so the range check refuses
 * them as out of range. A check while typing is more lenient than one on leaving.
 */
#include "usage/PlanFieldRules.h"

#include <charconv>
#include <limits>

namespace {

// RangeOf indexes this table by the enumerator's value, so the rows must follow the order of
// PlanField.
constexpr PlanFieldRange kRanges[kPlanFieldCount] = {
    {1, 99999999, false, true, true, ""},   // FreePackets
    {1, 999999, false, true, true, ""},     // FreeCall1
    {0.001, 999999, true, true, true, ""},  // PacketCharge2
    {1, 999999, false, true, true, ""},     // MaxCharge2
    {1, 999999, false, false, true, ""},    // PacketSize
    {1, 999999, false, true, true, ""},     // NoticeCharge
    {50, 100, false, true, false, "%"},     // NoticeRatio
};

bool AllOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

const PlanFieldRange& RangeOf(PlanField field) {
    return kRanges[static_cast<int>(field)];
}

std::optional<std::int64_t> WholeValueOf(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Leading zeros are no reason to refuse a number; more than 15 digits are above every range.
    const std::size_t first = text.find_first_not_of('0');
    // Only zeros, such as "000": the value is 0, not a missing number.
    if (first == std::string_view::npos) return 0;
    text.remove_prefix(first);
    // Fifteen digits fit into 64 bits, so the conversion below cannot overflow.
    if (text.size() > 15) return std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> RealValueOf(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars refuses a lone point. As 0 it passes while typing and is out of range on leaving.
    if (text == ".") return 0.0;
    double value = 0;
    auto r =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) return std::numeric_limits<double>::max();
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

FieldVerdict CheckPlanField(PlanField field, std::string_view text, CheckMoment moment) {
    const PlanFieldRange& range = RangeOf(field);
    const bool typing = moment == CheckMoment::Typing;
    if (range.decimal) {
        // The decimal field may be empty at both moments; this branch does not read the table's
        // flags for that.
        if (text.empty()) return FieldVerdict::Ok;
        if (!AllOf(text, "0123456789.") || text.find('.') != text.rfind('.'))
            return FieldVerdict::NotNumber;
        const double value = RealValueOf(text).value_or(0.0);
        // "0.000" passes while typing, but "0.0005" is above 0 and already refused as below 0.001.
        if (typing && value <= 0) return FieldVerdict::Ok;
        return value >= range.min && value <= range.max ? FieldVerdict::Ok
                                                        : FieldVerdict::RealOutOfRange;
    }
    // An empty PacketSize on leaving goes on, reads as 0 and ends as IntOutOfRange.
    if (text.empty() && (typing || range.emptyAllowedOnLeave)) return FieldVerdict::Ok;
    if (!AllOf(text, "0123456789")) return FieldVerdict::NotDigits;
    const std::int64_t value = WholeValueOf(text).value_or(0);
    if (typing && value < 1) return FieldVerdict::Ok;
    // For NoticeRatio a typed "9" passes as the start of "90" and fails only on leaving; "101"
    // fails at once.
    const bool minApplies = !typing || range.minEnforcedWhileTyping;
    if ((minApplies && value < range.min) || value > range.max) return FieldVerdict::IntOutOfRange;
    return FieldVerdict::Ok;
}
