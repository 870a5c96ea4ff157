// The main window on the machine's sleep and the end of the session: logind's PrepareForSleep
// and PrepareForShutdown, the session manager's end and the quit signals.
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <thread>

#include "windows/app/CUtilityApp.h"
#include "windows/main/CUtilityDlg.h"
#include "windows/rules/PowerRules.h"
#include "windows/kit/ResText.h"

void CUtilityDlg::StartPowerEvents() {
    connect(&m_power, &CPowerEvents::sleepSignal, this, [this](bool start) { OnSleepSignal(start); });
    connect(&m_power, &CPowerEvents::shutdownSignal, this,
            [this](bool start) { OnShutdownSignal(start); });
    m_power.Start();
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        // The session ends: the connection is recorded and hung up, the session not held up.
        EndSession();
    });
    // SIGTERM, SIGINT and SIGHUP (a stop by the session, Ctrl+C, a closed terminal) end the
    // session as well.
    m_app.m_quitSignals.TakeOver(this, [this] {
        EndSession();
        QuitNow();
    });
}

void CUtilityDlg::UpdateSleepBlock() {
    const int reason = SleepBlockReason(m_app.m_cardModem.IsOpen(), m_s.m_bPinCommandRunning,
                                        m_s.m_bDialupSettingsOpen);
    m_power.SetSleepBlock(reason != 0 ? ResText(reason) : QString());
}

void CUtilityDlg::SetPinCommandRunning(bool running) {
    m_s.m_bPinCommandRunning = running;
    UpdateSleepBlock();
}

void CUtilityDlg::OnSleepSignal(bool start) {
    switch (ReadSleepSignal(start, m_s.m_bSuspending)) {
        case SleepSignal::Suspend:
            Suspend();
            break;
        case SleepSignal::Resume:
            Resume();
            break;
        case SleepSignal::RepeatedSuspend:
            // The port is closed already and the state kept: a second round would forget it.
            std::fprintf(stderr, "zr5ka-utility: logind announced sleep twice; the second is ignored\n");
            m_power.ReleaseSleepDelay();
            break;
        case SleepSignal::ResumeWithoutSuspend:
            std::fprintf(stderr, "zr5ka-utility: logind announced a wake-up without a sleep; "
                                 "ignored\n");
            m_power.TakeSleepDelay();
            break;
    }
}

void CUtilityDlg::Suspend() {
    const SuspendSteps steps =
        PlanSuspend(m_app.m_cardModem.IsOpen(), m_s.m_state, m_s.m_bSuspending);
    if (steps.stopSignalWatch) StopSignalWatch();
    // A dialog that holds the port (a PIN dialog: a forced sleep) finds it open again after
    // resume, with the state it had.
    m_s.m_bResumePending = steps.resumePending;
    if (steps.resumePending) {
        m_s.m_stateAtSuspend = m_s.m_state;
        m_app.m_cardModem.ClosePort();
    }
    if (steps.clearArrival) m_s.m_bArrivalWhileSuspended = false;
    m_s.m_bSuspending = true;
    // Only now may the machine sleep: the port is closed.
    m_power.ReleaseSleepDelay();
}

void CUtilityDlg::Resume() {
    cardlink::CCardModem& modem = m_app.m_cardModem;
    if (m_s.m_bResumePending) {
        // The card's settings again, whatever it answers; the state is the one at suspend.
        (void)modem.OpenPort(m_app.m_strPortName);
        (void)modem.InitModem();
        (void)modem.SetErrorMode(1);
        m_s.m_state = m_s.m_stateAtSuspend;
        m_s.m_bResumePending = false;
    } else if (!m_app.m_strPortName.empty()) {
        // Opening the port once wakes a card that slept with the machine.
        if (modem.OpenPort(m_app.m_strPortName) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            (void)modem.ClosePort();
        }
    }
    if (m_s.m_bArrivalWhileSuspended) {
        m_s.m_bArrivalWhileSuspended = false;
        m_s.m_bSuspending = false;
        if (!m_preparing) {
            m_preparing = true;
            const bool up = HandleCardArrival(true);
            m_preparing = false;
            if (!up) {
                m_s.m_state = NoCard;
                m_s.m_bPinLockOn = false;
                m_s.m_bDialupUsable = true;
                UpdateControls();
            }
        }
    }
    m_s.m_bSuspending = false;
    m_power.TakeSleepDelay();
    UpdateSleepBlock();
}

void CUtilityDlg::OnShutdownSignal(bool start) {
    if (!start) return;  // a shutdown called off: nothing was changed
    EndSession();
    m_power.ReleaseShutdownDelay();
    QuitNow();
}

void CUtilityDlg::QuitNow() {
    // As the close command, without its question: nothing is left for the user to answer.
    StopConnectionMonitor();
    RecordEndedConnection();
    m_channelNotifier.reset();
    m_channel.Close();
    m_app.m_cardModem.ClosePort();
    hide();
    // Every running loop ends first, also that of a dialog that may not be closed (the wait for
    // a hang-up), and a question a dialog asks on its way out returns at once: nobody may be
    // there to answer it.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
    // Then every open dialog is closed its own way, so what it keeps is saved.
    QApplication::quit();
}
