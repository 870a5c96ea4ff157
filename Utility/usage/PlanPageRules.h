#pragma once
// The rules of the charge plan page without its window: which controls a plan shows, the texts
// of the stored figures, the check when the page is left (with the questions it asks), and the
// figures the page stores on OK.
#include <array>
#include <functional>
#include <string>

#include "common/UtilityConfig.h"
#include "usage/ForecastSettings.h"
#include "usage/PlanFieldRules.h"

// What the page holds: a text per figure field (indexed by PlanField), the plan (-1 none) and
// the closing day.
struct PlanPageValues {
    std::array<std::string, kPlanFieldCount> texts;
    int plan = -1;
    int chargeDay = 32;

    std::string& Text(PlanField f) { return texts[static_cast<int>(f)]; }
    const std::string& Text(PlanField f) const { return texts[static_cast<int>(f)]; }
};

// The page's values for stored settings: -1 (-1.0 for the unit price) shows as an empty field.
PlanPageValues PageValuesOf(const ChargeSettings& settings);
// The settings of the page's values: an empty field stores -1 (-1.0); EntryIndex is kept from
// base. The values must have passed the check on leaving.
ChargeSettings SettingsOf(const PlanPageValues& values, const ChargeSettings& base);

// The controls whose visibility follows the plan, in groups of label, edit and unit.
enum class PlanGroup {
    FreePackets,
    FreeCall,
    UnitPrice,
    FlatFee,
    PacketSize,
    NoticeBox,
    Notice,
    NoticeRatio
};
// With no plan (-1) every group keeps the template's visibility: shown.
bool IsGroupShown(PlanGroup group, int plan);

// The questions and the stop of the check on leaving, in the order they can come.
enum class PlanQuestion {
    Incomplete,        // 216/217
    NoticeIncomplete,  // 218/219
    NoticeBelowFree,   // 225/226
    NoticeAboveCap,    // 225/227
    Confirm,           // 234/235
};

struct LeaveResult {
    bool leave = false;
    // When a field failed its check: the field and why (the page stays).
    bool fieldFailed = false;
    PlanField field = PlanField::FreePackets;
    FieldVerdict verdict = FieldVerdict::Ok;
    bool capBelowFree = false;  // 228/229 (the page stays)
};

// The full check. ask gets each question and answers Yes (true) or No. confirmed holds the
// figures the user last agreed to (at first the stored ones); a Yes to the confirmation takes
// the page's values into it, so the question is not repeated while nothing changes.
LeaveResult CheckPlanPageOnLeave(const PlanPageValues& values, ChargeSettings& confirmed,
                                 const std::function<bool(PlanQuestion)>& ask);

// The early warning's controls on the page: the check box and the days beside it. Off (0) shows
// the box cleared and kDefaultEarlyWarningDays; the days can be chosen only while it is ticked.
inline constexpr int kDefaultEarlyWarningDays = 3;
struct EarlyWarningControls {
    bool checked = false;
    int days = kDefaultEarlyWarningDays;
};
EarlyWarningControls EarlyWarningControlsOf(int storedDays);
// The days stored for the controls: 0 when cleared, else within 1 to kMaxEarlyWarningDays.
int EarlyWarningDaysOf(const EarlyWarningControls& controls);
