#include "windows/main/PowerController.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QThread>
#include <cstdio>
#include <utility>

#include "windows/kit/EventLoopPause.h"
#include "windows/kit/ResText.h"
#include "windows/main/CardController.h"
#include "windows/main/ConnectionSide.h"
#include "windows/main/PowerEvents.h"
#include "windows/main/QuitSignalWatch.h"
#include "windows/rules/PowerRules.h"

PowerController::PowerController(CPowerEvents& logind, CardController& card,
                                 ConnectionSide& connection, QuitSignalWatch& quitSignals,
                                 EventLoopPause& pause, LoopsEnd endLoops)
    : logind_(logind),
      card_(card),
      connection_(connection),
      quitSignals_(quitSignals),
      pause_(pause),
      endLoops_(std::move(endLoops)) {
    connect(&card_, &CardController::controlsChanged, this, &PowerController::UpdateSleepBlock);
    connect(&card_, &CardController::sleepBlockChanged, this, &PowerController::UpdateSleepBlock);
}

void PowerController::Start() {
    connect(&logind_, &CPowerEvents::sleepSignal, this, [this](bool start) {
        pause_.OutsidePause(this, [this, start] { OnSleepSignal(start); });
    });
    connect(&logind_, &CPowerEvents::shutdownSignal, this, [this](bool start) {
        pause_.OutsidePause(this, [this, start] { OnShutdownSignal(start); });
    });
    logind_.Start();
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        // The session ends: the connection is recorded and hung up, the session not held up.
        connection_.EndSession();
    });
    // SIGTERM, SIGINT and SIGHUP (a stop by the session, Ctrl+C, a closed terminal) end the
    // session as well.
    quitSignals_.TakeOver(this, [this] {
        connection_.EndSession();
        QuitNow();
    });
}

void PowerController::UpdateSleepBlock() {
    const MainWindowState& s = card_.State();
    const int reason =
        SleepBlockReason(card_.PortOpen(), s.m_bPinCommandRunning, s.m_bDialupSettingsOpen);
    logind_.SetSleepBlock(reason != 0 ? ResText(reason) : QString());
}

void PowerController::OnSleepSignal(bool start) {
    switch (ReadSleepSignal(start, card_.State().m_bSuspending)) {
        case SleepSignal::Suspend:
            Suspend();
            break;
        case SleepSignal::Resume:
            Resume();
            break;
        case SleepSignal::RepeatedSuspend:
            // The port is closed already and the state kept: a second round would forget it.
            std::fprintf(stderr,
                         "zr5ka-utility: logind announced sleep twice; the second is ignored\n");
            logind_.ReleaseSleepDelay();
            break;
        case SleepSignal::ResumeWithoutSuspend:
            std::fprintf(stderr,
                         "zr5ka-utility: logind announced a wake-up without a sleep; "
                         "ignored\n");
            logind_.TakeSleepDelay();
            break;
    }
}

void PowerController::Suspend() {
    card_.Suspend();
    // Only now may the machine sleep: the port is closed.
    logind_.ReleaseSleepDelay();
}

void PowerController::Resume() {
    card_.Resume();
    logind_.TakeSleepDelay();
    UpdateSleepBlock();
}

void PowerController::OnShutdownSignal(bool start) {
    if (!start) return;  // a shutdown called off: nothing was changed
    connection_.EndSession();
    logind_.ReleaseShutdownDelay();
    QuitNow();
}

void PowerController::EndEventLoops(bool everyRunningLoop) {
    // Every running loop ends first, also that of a dialog that may not be closed (the wait for
    // a hang-up), and a question a dialog asks on its way out returns at once: nobody may be
    // there to answer it.
    if (everyRunningLoop && QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
    // Then every open dialog is closed its own way, so what it keeps is saved.
    QCoreApplication::quit();
}

void PowerController::Quit() {
    connection_.CloseForQuit();
    Q_EMIT ending();
    endLoops_(false);
}

void PowerController::QuitNow() {
    // As the close command, without its question: nothing is left for the user to answer.
    connection_.CloseForQuit();
    card_.ClosePort();
    Q_EMIT ending();
    endLoops_(true);
}
