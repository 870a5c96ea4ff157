#include "windows/rules/ControlEnabling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One row of the enabling table as a string of flags, in ControlEnabling's member order:
// buttons 1018 1019 1038, labels 1039 1041/1043, keep texts, 1040 shown, combo, refill |
// menu 32785 32788 32787 32791 32792 32793 32794 32797 32786 | tray 32805 32806 32807 32808.
std::string Row(const ControlEnabling& e) {
    const bool flags[] = {e.connectButton,      e.removeButton, e.signalButton,
                          e.connectionLabel,    e.statusLabels, e.keepStatusTexts,
                          e.entryTextShown,     e.comboShown,   e.refillCombo,
                          e.menuSignal,         e.menuConnect,  e.menuRemove,
                          e.menuDialupSettings, e.menuPinOnOff, e.menuChangePin,
                          e.menuDialupStatus,   e.menuCardInfo, e.menuEnterCode,
                          e.traySignal,
                          e.trayConnect,        e.trayRemove,   e.trayDialupStatus};
    std::string s;
    for (bool f : flags) s += f ? 'E' : '-';
    return s;
}

TEST(ControlEnabling, TableByStateUsableAndPinLock) {
    struct Case {
        std::int32_t state;
        bool usable, pinLock;
        const char* row;
    };
    const Case cases[] = {
        {NoCard, true, true, "------E---------------"},
        {Ready, true, false, "EEEE---E-EEEEE--E-EEE-"},
        {Ready, true, true, "EEEE---E-EEEEEE-E-EEE-"},
        {Ready, false, false, "-EE---E--E-EEE--E-E-E-"},
        {CardError, false, true, "-EE---E--E-EEEE-E-E-E-"},
        {SignalWatch, true, false, "EEEE---E-EEEEE--E-EEE-"},
        {UsimMissing, true, true, "-E----E----E--------E-"},
        {PinNotEntered, true, true, "-E----E----E-----E--E-"},
        {PukNotEntered, false, false, "-E----E----E-----E--E-"},
        {UsimFailure, true, true, "-E----E----E--------E-"},
        {OwnConnection, false, false, "E--EEEE-E-E----E---E-E"},
        {ForeignConnection, true, true, "E--EEEE-E-E----E---E-E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Row(ComputeControlEnabling(c.state, c.usable, c.pinLock)), c.row)
            << "state " << c.state << " usable " << c.usable << " pin lock " << c.pinLock;
}

// Every command of the two menus is either never grayed or set by the state, and none both.
TEST(ControlEnabling, EachMenuCommandIsSetByTheStateOrNeverGrayed) {
    const int mainMenu[] = {32785, 32786, 32787, 32788, 32789, 32790, 32791, 32792,
                            32793, 32794, 32795, 32796, 32797, 32801, 32802};
    const int trayMenu[] = {32805, 32806, 32807, 32808, 32809};
    const ControlEnabling e = ComputeControlEnabling(Ready, true, true);
    std::vector<int> set;
    for (const auto& item : MainMenuEnabling(e)) set.push_back(item.command);
    for (const auto& item : TrayMenuEnabling(e)) set.push_back(item.command);
    for (int id : kNeverGrayedCommands) set.push_back(id);
    std::vector<int> all(std::begin(mainMenu), std::end(mainMenu));
    all.insert(all.end(), std::begin(trayMenu), std::end(trayMenu));
    std::sort(set.begin(), set.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(set, all);
}

// The menu items carry the table's flags: Ready with the lists agreeing and the PIN check off.
TEST(ControlEnabling, MenuItemsCarryTheFlagsOfTheirCommand) {
    const ControlEnabling e = ComputeControlEnabling(Ready, true, false);
    std::string main, tray;
    for (const auto& item : MainMenuEnabling(e)) main += item.enabled ? 'E' : '-';
    for (const auto& item : TrayMenuEnabling(e)) tray += item.enabled ? 'E' : '-';
    EXPECT_EQ(main, "EEEEE--E-");  // signal connect remove dialup pin-lock pin-change status
                                   // info code
    EXPECT_EQ(tray, "EEE-");      // signal connect remove status
}

TEST(CardState, PicturesAndTrayIcons) {
    struct Case {
        std::int32_t state;
        int level;
        int picture, icon;
    };
    const Case cases[] = {
        {NoCard, -1, 153, 139},
        {CardError, -1, 156, 142},
        {UsimMissing, -1, 147, 133},
        {UsimUnsupported, -1, 160, 146},
        {PinNotEntered, -1, 155, 141},
        {PukNotEntered, -1, 158, 144},
        {UsimLocked, -1, 157, 143},
        {UsimFailure, -1, 159, 145},
        {Ready, 3, 156, 142},
        {SignalWatch, 0, 148, 134},
        {SignalWatch, 4, 152, 138},
        {SignalWatch, -1, 156, 142},
        {SignalWatch, 5, 156, 142},
        {OwnConnection, -1, 154, 140},
        {ForeignConnection, -1, 154, 140},
        {12, -1, 156, 142},
        {-3, -1, 156, 142},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatePictureId(c.state, c.level), c.picture) << c.state << "/" << c.level;
        EXPECT_EQ(StateTrayIconId(c.state, c.level), c.icon) << c.state << "/" << c.level;
    }
}

}  // namespace
