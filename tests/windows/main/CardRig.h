#pragma once
// The card's controllers without a window: the real virtual card, a dial-up manager and a
// device folder on temporary folders, and a scripted view in place of the window's dialogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "cardlink/CCardModem.h"
#include "cardlink/CardSimProcess.h"
#include "common/UtilityConfig.h"
#include "dialup/CDialupManager.h"
#include "platform/devices/DeviceMonitor.h"
#include "windows/kit/EventLoopPause.h"
#include "windows/main/CardCommands.h"
#include "windows/main/CardController.h"
#include "windows/main/CardView.h"
#include "windows/main/ConnectionSide.h"
#include "windows/main/DeviceWatch.h"
#include "windows/rules/CardInfo.h"
#include "windows/rules/MessageStyle.h"

// The user as a script: each dialog takes the next answer of its kind; every box is kept.
class ScriptedCardView : public CardView {
public:
    struct Box {
        int caption, text;
        bool operator==(const Box&) const = default;
    };
    struct PinAnswer {
        int result = IDCANCEL;
        std::string pin = {};
        std::string newPin = {};  // PUK dialogs
    };

    void BringToFront() override { ++frontCount; }
    void Activate() override { ++activateCount; }
    int ShowMessage(int caption, int text, unsigned) override {
        boxes.push_back({caption, text});
        return IDOK;
    }
    void ShowCommError() override { ++commErrors; }
    int RunPinDialog(int remaining, std::string& pin) override {
        pinRemaining.push_back(remaining);
        return Take(pinAnswers, pin, nullptr);
    }
    int RunPukDialog(int remaining, std::string& puk, std::string& newPin) override {
        pukRemaining.push_back(remaining);
        return Take(pukAnswers, puk, &newPin);
    }
    int RunSyncApnDialog(std::array<std::string, 10>&) override {
        ++syncDialogs;
        return syncAnswer;
    }
    int RunPinLockDialog(bool& changed) override {
        ++pinLockDialogs;
        changed = pinCommandChanged;
        return pinCommandResult;
    }
    int RunPinChangeDialog(bool& changed) override {
        ++pinChangeDialogs;
        changed = pinCommandChanged;
        return pinCommandResult;
    }
    void ShowCardInfo(const CardInfo& info) override { shownInfo.push_back(info); }

    std::deque<PinAnswer> pinAnswers, pukAnswers;
    int syncAnswer = IDCANCEL;
    int pinCommandResult = IDCANCEL;
    bool pinCommandChanged = true;

    std::vector<Box> boxes;
    std::vector<int> pinRemaining, pukRemaining;
    std::vector<CardInfo> shownInfo;
    int frontCount = 0, activateCount = 0, commErrors = 0, syncDialogs = 0;
    int pinLockDialogs = 0, pinChangeDialogs = 0;

private:
    static int Take(std::deque<PinAnswer>& answers, std::string& code, std::string* newPin) {
        if (answers.empty()) {
            ADD_FAILURE() << "a dialog the script did not expect";
            return IDCANCEL;
        }
        const PinAnswer a = answers.front();
        answers.pop_front();
        code = a.pin;
        if (newPin) *newPin = a.newPin;
        return a.result;
    }
};

// The connection side as the card and power controllers see it.
class RecordingConnection : public ConnectionSide {
public:
    void OnCardGoneWhileConnected() override { calls.push_back("card gone"); }
    void EndSession() override { calls.push_back("end session"); }
    void CloseForQuit() override { calls.push_back("close for quit"); }
    std::vector<std::string> calls;
};

inline void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class CardRig : public ::testing::Test {
protected:
    static constexpr const char* kApn = "mobile.quillon.ne.jp";  // the factory entry's

    void SetUp() override {
        ::mkdir(devicesDir().c_str(), 0700);
        ::setenv("ZR5KA_DEVICE_DIR", devicesDir().c_str(), 1);
        dialup_.Initialize((dir_.path() + "/ZR5KAUTL.dat").c_str(),
                           (dir_.path() + "/ZR5KAUTL.pbk").c_str(), "VOLANTE ZR5KA Modem", 0);
        modem_.SetOpenRetryDelay(50);  // a card that is gone: its second open try comes at once
    }
    void TearDown() override {
        card_.reset();
        modem_.ClosePort();
    }

    std::string devicesDir() const { return dir_.path() + "/devices"; }

    // The virtual card holding the factory entry's APN; announced in the rig's device folder
    // when asked, its port the one the controller knows otherwise.
    void StartCard(std::vector<std::string> args = {}, bool announced = false) {
        args.insert(args.end(), {"--context", std::string("1=") + kApn});
        if (announced) args.insert(args.end(), {"--device-dir", devicesDir()});
        sim_ = std::make_unique<CardSimProcess>(std::move(args));
        if (!announced) port_ = sim_->link();
    }

    CardController& MakeCard(CCardPreparation::Clock clock = std::chrono::steady_clock::now) {
        card_ = std::make_unique<CardController>(modem_, dialup_, port_, config_, view_,
                                                 connection_, watch_, pause_, std::move(clock));
        commands_ = std::make_unique<CardCommands>(*card_, modem_, view_, config_);
        return *card_;
    }
    // The card brought up as at the window's start.
    CardController& StartedCard() {
        MakeCard();
        card_->ReadEntryNames();
        card_->Start();
        return *card_;
    }
    std::int32_t State() const { return card_->State().m_state; }

    TempDir dir_;
    CDialupManager dialup_;
    cardlink::CCardModem modem_;
    std::string port_;
    CUtilityConfig config_;
    ScriptedCardView view_;
    RecordingConnection connection_;
    EventLoopPause pause_;
    platform::DeviceMonitor devices_{devicesDir(), false};
    DeviceWatch watch_{devices_, pause_};
    std::unique_ptr<CardSimProcess> sim_;
    std::unique_ptr<CardController> card_;
    std::unique_ptr<CardCommands> commands_;
};
