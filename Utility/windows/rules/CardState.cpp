#include "windows/rules/CardState.h"

namespace {
struct StateImages {
    int picture;
    int trayIcon;
};
// Indexed by state 0-11; SignalWatch (9) is decided by the level.
constexpr StateImages kImages[] = {
    {153, 139}, {156, 142}, {147, 133}, {160, 146}, {155, 141}, {158, 144},
    {157, 143}, {159, 145}, {156, 142}, {156, 142}, {154, 140}, {154, 140},
};
constexpr int kOtherPicture = 156;
constexpr int kOtherTrayIcon = 142;
}  // namespace

int StatePictureId(std::int32_t state, int signalLevel) {
    if (state == SignalWatch) return signalLevel >= 0 && signalLevel <= 4 ? 148 + signalLevel : 156;
    if (state < 0 || state > ForeignConnection) return kOtherPicture;
    return kImages[state].picture;
}

int StateTrayIconId(std::int32_t state, int signalLevel) {
    if (state == SignalWatch) return signalLevel >= 0 && signalLevel <= 4 ? 134 + signalLevel : 142;
    if (state < 0 || state > ForeignConnection) return kOtherTrayIcon;
    return kImages[state].trayIcon;
}

StateGroup GroupOf(std::int32_t state) {
    switch (state) {
        case NoCard:
            return StateGroup::A_NoCard;
        case CardError:
        case Ready:
        case SignalWatch:
            return StateGroup::B_Usable;
        case OwnConnection:
        case ForeignConnection:
            return StateGroup::D_Connected;
        default:
            // UsimMissing .. UsimFailure, PinNotEntered, PukNotEntered; a value out of the table
            // falls here too, where only the remove command stays usable.
            return StateGroup::C_UsimProblem;
    }
}
