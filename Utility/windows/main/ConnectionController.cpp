#include "windows/main/ConnectionController.h"

#include "windows/rules/RoamingRules.h"

#include <QCoreApplication>

#include "common/UtilityConfig.h"
#include "dialup/CDialupManager.h"
#include "dialup/DialProgressText.h"
#include "platform/base/AutomationDate.h"
#include "platform/ppp/PppdErrors.h"
#include "res/StringIds.h"
#include "windows/kit/EventLoopPause.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ResText.h"
#include "windows/main/ConnectionCardSide.h"
#include "windows/main/ConnectionView.h"
#include "windows/main/DialFailureText.h"
#include "windows/main/QueuedInbox.h"
#include "windows/rules/PowerRules.h"

ConnectionController::DialupParts ConnectionController::PartsOf(CDialupManager& dialup) {
    return {dialup.Dialing(), dialup.Monitor(), dialup.Store().Book(), dialup.Usage()};
}

ConnectionController::ConnectionController(DialupParts dialup, const CUtilityConfig& config,
                                           ConnectionView& view, ConnectionCardSide& card,
                                           EventLoopPause& pause, QObject* parent)
    : QObject(parent),
      dialup_(dialup),
      config_(config),
      view_(view),
      card_(card),
      pause_(pause),
      turns_(*this, pause),
      watch_(dialup.usage, dialup.monitor, dialup.dialer, view, card, turns_),
      inbox_(std::make_shared<QueuedInbox>(this)) {
    // A line of our own that dropped by itself ends as a disconnect, with the message.
    connect(&watch_, &ConnectionWatch::ownLineLost, this,
            [this] { EndConnection({.showDisconnected = true}); });
}

ConnectionController::~ConnectionController() {
    // A dial or a monitor that outlives the controller tells nobody.
    inbox_->Close();
}

void ConnectionController::CloseUnlessWatching() {
    if (card_.State().m_state != SignalWatch) card_.ClosePort();
}

void ConnectionController::ConnectCommand() {
    const MainWindowState& s = card_.State();
    const bool up = dialup_.dialer.IsConnected();
    if (up || s.m_state == OwnConnection || s.m_state == ForeignConnection) {
        if (up && view_.ShowMessage(IDS_DISCONNECT_CONFIRM_CAPTION, IDS_DISCONNECT_CONFIRM_TEXT,
                                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        EndConnection({.noResultDialog = !up, .withProgress = true});
        // Still dialling: the hang-up ends the dial without a word from it, so the connecting
        // dialog is ended here (the dial then finds the state left and asks nothing more).
        if (!up && view_.ConnectingShown()) view_.CancelConnecting();
        return;
    }
    const std::string name = view_.ChosenEntry();
    const bool acceptOtherModems = config_.AcceptOtherModems != 0;
    // An entry that cannot be mended fails the dial, which reports it.
    if (!acceptOtherModems) (void)dialup_.phonebook.RepairEntry(name, 0, nullptr);
    if (!card_.InitialiseCard()) {
        card_.ClosePort();
        return;
    }
    if (!card_.CheckApnSync()) {
        card_.SetDialupUsable(false);
        card_.UpdateControls();
        CloseUnlessWatching();
        return;
    }
    card_.SetDialupUsable(true);
    card_.RefillEntryCombo(dialup_.usage.EntryIndex);
    if (name.empty() || !view_.ChooseEntryAgain(name)) {
        CloseUnlessWatching();
        return;
    }
    const auto read = card_.ReadSignalLevel();
    if (!read) {
        view_.ShowCommError();
        card_.ClosePort();
        return;
    }
    const int level = read.value();
    card_.SetAntennaLevel(level);
    const cardlink::Registration registration = card_.ReadRegistration();
    // The reading before the dial goes on the timeline (not kept: the dial goes on).
    (void)dialup_.usage.RecordSignal(level, static_cast<int>(registration), platform::LocalNow());
    CloseUnlessWatching();
    if (!acceptOtherModems && level < 1) {
        view_.ShowMessage(IDS_OUT_OF_SERVICE_CAPTION, IDS_OUT_OF_SERVICE_TEXT, MB_ICONERROR);
        return;
    }
    const bool ask = iniPath_.empty() || LoadAskWhileRoaming(iniPath_);
    if (AsksBeforeDialling(registration, ask)) {
        const ConnectionView::RoamingAnswer answer = view_.AskRoamingDial(name);
        // A setting that cannot be written asks again next time: nothing else is lost.
        if (answer.dontAskAgain && !iniPath_.empty()) (void)SaveAskWhileRoaming(iniPath_, false);
        if (!answer.dial) return;
    }
    dialRoaming_ = registration == cardlink::Registration::Roaming;
    if (view_.ShowTextMessage(IDS_CONNECT_CONFIRM_CAPTION,
                              ResFormat(IDS_CONNECT_CONFIRM_TEXT, QString::fromStdString(name)),
                              MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    Dial(name);
}

void ConnectionController::Dial(const std::string& entryName) {
    const MainWindowState& s = card_.State();
    if (s.m_state == SignalWatch) card_.ToggleSignalWatch();
    card_.SetState(OwnConnection);
    card_.UpdateControls();
    card_.ClosePort();
    // The modem port must be free for the dialer: the dial follows a moment later, the thread
    // going on meanwhile.
    const unsigned request = ++dialRequest_;
    QTimer::singleShot(kPortFreeWait, this,
                       [this, entryName, request] {
                           // Not inside a card exchange's pause: the dial waits for its end.
                           pause_.OutsidePause(this, [this, entryName, request] {
                               DialAfterPortFree(entryName, request);
                           });
                       });
}

void ConnectionController::DialAfterPortFree(const std::string& entryName, unsigned request) {
    // Ended (or the monitor stopped) while the port was freed: nothing is dialled.
    if (request != dialRequest_ || card_.State().m_state != OwnConnection) return;
    CUsageAccount& usage = dialup_.usage;
    usage.ForgetConnectionEnd();  // nothing to record until this one ends
    usage.ConnectionRoaming = dialRoaming_;
    dialRoaming_ = false;
    // A dial refused at its start is hung up at once, waiting.
    turns_.Hold();
    const platform::RasResult rc =
        dialup_.dialer.Dial(entryName, [this, inbox = inbox_](const platform::DialEvent& e) {
            inbox->Post([this, e] { OnDialProgress(e); });
        });
    usage.FollowConnection(dialup_.monitor.Snapshot());
    turns_.Release();
    if (rc != platform::RasResult::Success) {
        // Only these two come from a pppd that could not even be started (the layer keeps why).
        const bool notStarted =
            rc == platform::RasResult::CannotStartPppd || rc == platform::RasResult::AccessDenied;
        const QString detail =
            notStarted ? QString::fromStdString(Dialer::StartFailureDetail()) : QString();
        EndConnection({.noResultDialog = true});
        card_.SetState(CardError);
        card_.UpdateControls();
        if (view_.ConnectingShown()) view_.CancelConnecting();
        view_.ShowDetailedMessage(IDS_DIAL_FAILED_CAPTION,
                                  WithSetUpHint(DialFailedText(rc), rc, false), detail,
                                  MB_ICONWARNING);
        return;
    }
    view_.SetConnectTexts(true);
    if (view_.RunConnecting() == IDCANCEL) {
        // Cancelled by the user (a failed dial has left OwnConnection already): hang up through
        // the connect command, which asks nothing while no connection is up. Queued, so it is
        // carried out whether the window is shown or in the tray.
        if (card_.State().m_state == OwnConnection)
            QMetaObject::invokeMethod(
                this, [this] { ConnectCommand(); }, Qt::QueuedConnection);
        return;
    }
    // A line that dropped at once has been ended already, inside the dialog's loop.
    if (card_.State().m_state != OwnConnection) return;
    if (view_.WindowShown())
        view_.PutAwayInTray();
    else
        view_.HideAway();
    view_.ShowConnectedInTray(entryName);
}

void ConnectionController::OnDialProgress(const platform::DialEvent& progress) {
    turns_.Handle([this, progress] { HandleDialProgress(progress); });
}

void ConnectionController::HandleDialProgress(const platform::DialEvent& progress) {
    if (progress.Failed()) {
        const bool connecting = view_.ConnectingShown();
        // The cause in words, read before the hang-up lets the dial go.
        const QString detail = QString::fromStdString(dialup_.dialer.FailureDetail());
        EndConnection({.noResultDialog = true});
        if (connecting) {
            view_.CancelConnecting();
            view_.ShowDetailedMessage(IDS_DIAL_FAILED_CAPTION,
                                      WithSetUpHint(DialFailedText(progress.failure),
                                                    progress.failure, true),
                                      detail, MB_ICONWARNING);
        } else {
            view_.ShowDetailedMessage(IDS_DIAL_ABORTED_CAPTION, DialAbortedText(progress.failure),
                                      detail, MB_ICONWARNING);
        }
        return;
    }
    const int text = DialProgressText(progress.step);
    if (text != 0 && view_.ConnectingShown()) view_.SetConnectingText(ResText(text));
    if (progress.step == platform::DialStep::Connected) view_.FinishConnecting();
}

void ConnectionController::OnConnectionChange(const ConnectionChange& change) {
    turns_.Handle([this, change] { watch_.OnConnectionChange(change); });
}

void ConnectionController::HangUpNow(bool wait) {
    turns_.Hold();
    dialup_.dialer.HangUp(wait);
    dialup_.usage.FollowConnection(dialup_.monitor.Snapshot());
    turns_.Release();
}

void ConnectionController::EndConnection(const EndOptions& o) {
    ++dialRequest_;  // a dial still waiting for its port is not made
    view_.SetConnectButtonEnabled(false);
    watch_.Refresh();
    if (!o.noResultDialog && o.waitHangUp && o.withProgress) {
        dialup_.monitor.RequestHangUp();
        view_.RunDisconnecting();
    } else {
        HangUpNow(o.waitHangUp);
    }
    dialup_.usage.SetConnectionEnd(platform::LocalNow());
    const std::int32_t after = TakeStateAfterConnection(card_);
    card_.SetState(after);
    card_.RefreshStateDisplay(true);
    view_.SetConnectTexts(false);
    view_.ShowConnectionEnded();
    card_.SetState(after);
    view_.EnableCommandButtons();
    card_.UpdateControls();
    if (o.showDisconnected) {
        view_.BringToFront();
        view_.ShowMessage(IDS_PRODUCT_NAME, IDS_CONNECTION_LOST, MB_ICONWARNING);
    }
    if (!o.noResultDialog) view_.ShowResult(!o.showDisconnected);
    // The dialogs may have shown the window.
    if (!view_.WindowShown()) view_.HideAway();
}

bool ConnectionController::ConfirmClose() {
    if (dialup_.dialer.IsConnected() && card_.State().m_state == OwnConnection) {
        if (view_.ShowMessage(IDS_EXIT_CONFIRM_CAPTION, IDS_EXIT_CONFIRM_TEXT,
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
        EndConnection({.withProgress = true});
    }
    return true;
}

void ConnectionController::EndSession() {
    const SessionEndSteps steps = PlanSessionEnd(
        dialup_.dialer.IsConnected(), card_.State().m_state, watch_.SessionEndRecorded());
    if (!steps.hangUp) return;
    view_.BringToFront();
    if (steps.record) watch_.RecordForSessionEnd();
    EndConnection({.noResultDialog = true, .waitHangUp = false});
}

void ConnectionController::StartMonitor() {
    dialup_.monitor.Start([this, inbox = inbox_](const ConnectionChange& change) {
        inbox->Post([this, change] { OnConnectionChange(change); });
    });
}

void ConnectionController::StopMonitor() {
    watch_.StopRefresh();
    ++dialRequest_;
    dialup_.monitor.Stop();
}

void ConnectionController::RecordEndedConnection() {
    // A connection hung up just before the window closes: the monitor's report of its end may
    // still wait in the queue (handled here first), or the monitor may have stopped before it
    // saw the end; either way the watch records it once.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    watch_.RecordEndedConnection();
}
