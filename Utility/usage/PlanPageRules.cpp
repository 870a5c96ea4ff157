#include "usage/PlanPageRules.h"

#include <algorithm>

#include "usage/ChargeModel.h"

#include <cstdio>

namespace {

std::string WholeText(std::int32_t value) {
    return value < 0 ? std::string() : std::to_string(value);
}

// "%g" keeps six significant digits: 0.084 stays "0.084", while 0.1234567 becomes "0.123457".
std::string RealText(double value) {
    if (value < 0) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    // "%g" follows the process locale; the page's numbers always use a point.
    for (char* c = text; *c; ++c)
        if (*c == ',') *c = '.';
    return text;
}

// The cast does no range check of its own, so the text must have passed its field check before.
std::int32_t WholeOrUnset(const std::string& text) {
    return static_cast<std::int32_t>(WholeValueOf(text).value_or(-1));
}

// The figures a plan needs (texts not empty), the first of them by plan number.
bool IsComplete(const PlanPageValues& v) {
    const bool price = !v.Text(PlanField::PacketCharge2).empty();
    const bool free =
        !v.Text(PlanField::FreePackets).empty() && !v.Text(PlanField::FreeCall1).empty();
    const bool cap = !v.Text(PlanField::MaxCharge2).empty();
    return PlanHasItsFigures(v.plan, price, free, cap);
}

// Compares what the page can edit; EntryIndex is left out because SettingsOf copies it. A stored
// day or plan that PageValuesOf had to replace counts as a change.
bool SameFigures(const ChargeSettings& a, const ChargeSettings& b) {
    return a.ChargeType == b.ChargeType && a.FreePackets == b.FreePackets &&
           a.FreeCall1 == b.FreeCall1 && a.PacketCharge2 == b.PacketCharge2 &&
           a.MaxCharge2 == b.MaxCharge2 && a.PacketSize == b.PacketSize &&
           a.NoticeCharge == b.NoticeCharge && a.NoticeRatio == b.NoticeRatio &&
           a.ChargeDay == b.ChargeDay;
}

}  // namespace

PlanPageValues PageValuesOf(const ChargeSettings& s) {
    PlanPageValues v;
    v.plan = s.ChargeType >= 0 && s.ChargeType < kPlanTypes ? s.ChargeType : -1;
    // A day outside the list falls back to 32, the value PlanPageValues also starts with.
    v.chargeDay = s.ChargeDay >= 0 && s.ChargeDay < kChargeDayItems ? s.ChargeDay : 32;
    v.Text(PlanField::FreePackets) = WholeText(s.FreePackets);
    v.Text(PlanField::FreeCall1) = WholeText(s.FreeCall1);
    v.Text(PlanField::PacketCharge2) = RealText(s.PacketCharge2);
    v.Text(PlanField::MaxCharge2) = WholeText(s.MaxCharge2);
    v.Text(PlanField::PacketSize) = WholeText(s.PacketSize);
    v.Text(PlanField::NoticeCharge) = WholeText(s.NoticeCharge);
    v.Text(PlanField::NoticeRatio) = WholeText(s.NoticeRatio);
    return v;
}

ChargeSettings SettingsOf(const PlanPageValues& v, const ChargeSettings& base) {
    ChargeSettings s = base;
    s.ChargeType = v.plan;
    s.FreePackets = WholeOrUnset(v.Text(PlanField::FreePackets));
    s.FreeCall1 = WholeOrUnset(v.Text(PlanField::FreeCall1));
    s.PacketCharge2 = RealValueOf(v.Text(PlanField::PacketCharge2)).value_or(-1.0);
    s.MaxCharge2 = WholeOrUnset(v.Text(PlanField::MaxCharge2));
    s.PacketSize = WholeOrUnset(v.Text(PlanField::PacketSize));
    s.NoticeCharge = WholeOrUnset(v.Text(PlanField::NoticeCharge));
    s.NoticeRatio = WholeOrUnset(v.Text(PlanField::NoticeRatio));
    s.ChargeDay = v.chargeDay;
    return s;
}

bool IsGroupShown(PlanGroup group, int plan) {
    if (plan < 0 || plan >= kPlanTypes) return true;
    switch (group) {
        case PlanGroup::FreePackets:
        case PlanGroup::FreeCall:
            // Plan 3 shows both the free groups and the flat fee; plan 1 has only the free groups
            // of these, plan 2 only the fee, plan 0 neither.
            return plan == 1 || plan == 3;
        case PlanGroup::FlatFee:
            return plan >= 2;
        default:  // unit price, packet size and the notice: the metered plans 0-3
            return plan <= 3;
    }
}

LeaveResult CheckPlanPageOnLeave(const PlanPageValues& v, ChargeSettings& confirmed,
                                 const std::function<bool(PlanQuestion)>& ask) {
    LeaveResult r;
    // Stops at the first failing field, so the order of the list decides which field is reported.
    for (PlanField f : kPlanFieldsInCheckOrder) {
        const FieldVerdict verdict = CheckPlanField(f, v.Text(f), CheckMoment::Leaving);
        if (verdict != FieldVerdict::Ok) {
            r.fieldFailed = true;
            r.field = f;
            r.verdict = verdict;
            return r;
        }
    }
    const ChargeSettings entered = SettingsOf(v, confirmed);
    const bool complete = IsComplete(v);
    if (v.plan == 3 && complete && entered.MaxCharge2 < entered.FreeCall1) {
        r.capBelowFree = true;
        return r;
    }
    bool answeredYes = false;
    if (!complete) {
        if (!ask(PlanQuestion::Incomplete)) return r;
        // A Yes here also skips the notice checks and the confirmation. confirmed stays as it was,
        // so the same question comes again the next time the page is left.
        answeredYes = true;
    } else if (v.plan <= 3) {
        if (v.Text(PlanField::NoticeCharge).empty() || v.Text(PlanField::NoticeRatio).empty()) {
            if (!ask(PlanQuestion::NoticeIncomplete)) return r;
            answeredYes = true;
        } else {
            // Widened before the multiplication, because 50,000,000 * 50 already exceeds 32 bits.
            // The division drops the fraction: 4050 at 33 percent gives 1336.
            const std::int64_t notice =
                static_cast<std::int64_t>(entered.NoticeCharge) * entered.NoticeRatio / 100;
            PlanQuestion question = PlanQuestion::Confirm;
            // The limits differ at equality: 5000 at 80 percent is 4000, which raises a question
            // against a free call of 4000 but none against a cap of 4000.
            if ((v.plan == 1 || v.plan == 3) && notice <= entered.FreeCall1)
                question = PlanQuestion::NoticeBelowFree;
            else if ((v.plan == 2 || v.plan == 3) && notice > entered.MaxCharge2)
                question = PlanQuestion::NoticeAboveCap;
            if (question != PlanQuestion::Confirm) {
                if (!ask(question)) return r;
                answeredYes = true;
            }
        }
    }
    // An earlier Yes replaces the confirmation, so ask runs at most once in a call.
    if (!answeredYes && !SameFigures(entered, confirmed)) {
        if (!ask(PlanQuestion::Confirm)) return r;
        confirmed = entered;
    }
    r.leave = true;
    return r;
}

EarlyWarningControls EarlyWarningControlsOf(int storedDays) {
    if (storedDays < 1 || storedDays > kMaxEarlyWarningDays) return {};
    return {true, storedDays};
}

int EarlyWarningDaysOf(const EarlyWarningControls& c) {
    if (!c.checked) return 0;
    return std::clamp(c.days, 1, kMaxEarlyWarningDays);
}
