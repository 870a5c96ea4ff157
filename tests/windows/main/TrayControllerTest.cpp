// The tray controller without a window: a place that records what it is asked, the real tray
// icon's data block (no tray to show it in).
#include <QSignalSpy>

#include "CardRig.h"
#include "platform/process/SessionMessages.h"
#include "windows/kit/ResImages.h"
#include "windows/main/CTrayIcon.h"
#include "windows/main/TrayController.h"
#include "windows/main/TrayPlace.h"

namespace {

// A window's place: it goes to the tray when there is one.
class RecordingPlace : public TrayPlace {
public:
    void MinimiseToTray(bool animate) override {
        calls.push_back(animate ? "minimise animated" : "minimise");
        if (trayThere) {
            shown = false;
            if (onPutAway) onPutAway();
        }
    }
    void RestoreFromTray(bool animate) override {
        calls.push_back(animate ? "restore animated" : "restore");
        shown = true;
    }
    bool IsWindowShown() const override { return shown; }
    bool IsMinimised() const override { return minimised; }

    bool trayThere = true;
    bool shown = true;
    bool minimised = false;
    std::function<void()> onPutAway;
    std::vector<std::string> calls;
};

class TrayControllerTest : public ::testing::Test {
protected:
    TrayControllerTest() { place_.onPutAway = [this] { tray_.OnPutAway(); }; }
    CTrayIcon icon_{&ResIcon, "VOLANTE ZR5KA ユーティリティ"};
    RecordingPlace place_;
    TrayController tray_{icon_, place_};
};

TEST_F(TrayControllerTest, PutAwayItShowsTheStateIconAndBackTheWindowShowsIt) {
    QSignalSpy placed(&tray_, &TrayController::placed);
    tray_.ShowCardState(Ready, -1);
    EXPECT_EQ(icon_.IconField(), 128) << "the icon changed while the window is shown";
    tray_.MinimiseToTray(true);
    EXPECT_FALSE(tray_.WindowShown());
    ASSERT_EQ(placed.count(), 1);
    EXPECT_FALSE(placed.takeFirst().at(0).toBool());
    tray_.ShowCardState(SignalWatch, 3);
    EXPECT_EQ(icon_.IconField(), 137);
    icon_.SetTipField("a connection's tip");
    tray_.ShowCardState(NoCard, -1);
    EXPECT_EQ(icon_.IconField(), 139);
    EXPECT_EQ(icon_.TipField(), "VOLANTE ZR5KA ユーティリティ") << "the tip was not reset";
    tray_.RestoreFromTray(true);
    EXPECT_TRUE(tray_.WindowShown());
    ASSERT_EQ(placed.count(), 1);
    EXPECT_TRUE(placed.takeFirst().at(0).toBool());
    EXPECT_EQ(place_.calls, (std::vector<std::string>{"minimise animated", "restore animated"}));
}

TEST_F(TrayControllerTest, WithoutATrayTheWindowStays) {
    place_.trayThere = false;
    tray_.MinimiseToTray(false);
    EXPECT_TRUE(tray_.WindowShown());
    tray_.ShowCardState(Ready, -1);
    EXPECT_EQ(icon_.IconField(), 128);
}

TEST_F(TrayControllerTest, AnArrivedCardBringsTheWindowBackFromTheTrayOrMinimised) {
    tray_.RestoreIfAway();
    EXPECT_TRUE(place_.calls.empty()) << "a shown window was restored";
    place_.minimised = true;
    tray_.RestoreIfAway();
    tray_.MinimiseToTray(false);
    tray_.RestoreIfAway();
    EXPECT_EQ(place_.calls,
              (std::vector<std::string>{"restore animated", "minimise", "restore animated"}));
    EXPECT_TRUE(tray_.WindowShown());
}

TEST_F(TrayControllerTest, ASecondCopysTrayMessageRestoresOthersAreIgnored) {
    tray_.MinimiseToTray(false);
    tray_.OnTrayNotify(2, WM_LBUTTONUP);          // not our icon
    tray_.OnTrayNotify(kTrayIconId, 0x0200);      // a pointer move
    EXPECT_FALSE(tray_.WindowShown());
    tray_.OnTrayNotify(kTrayIconId, WM_LBUTTONUP);
    EXPECT_TRUE(tray_.WindowShown());
    EXPECT_EQ(place_.calls, (std::vector<std::string>{"minimise", "restore animated"}));
}

}  // namespace
