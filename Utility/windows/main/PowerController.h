#pragma once
// Power and the end of the session: logind's sleep and shutdown (CPowerEvents), the block on
// sleep while a PIN command or the dial-up settings run, the card around a sleep, the session
// manager's end and the quit signals, and the end of the program. It has no window.
//
// logind's signals that come during a paused card exchange are handled once it is over (they
// close the card's port); the quit signals wait as well (QuitSignalWatch).
#include <QObject>
#include <functional>

class CPowerEvents;
class CardController;
class ConnectionSide;
class EventLoopPause;
class QuitSignalWatch;

class PowerController : public QObject {
    Q_OBJECT
public:
    // How the program's event loops are ended: the main loop's end is asked for, and with
    // everyRunningLoop also those running now (a dialog's) end at once.
    using LoopsEnd = std::function<void(bool everyRunningLoop)>;
    static void EndEventLoops(bool everyRunningLoop);

    PowerController(CPowerEvents& logind, CardController& card, ConnectionSide& connection,
                    QuitSignalWatch& quitSignals, EventLoopPause& pause,
                    LoopsEnd endLoops = EndEventLoops);

    // The window's last step: logind watched (its delays taken), the session manager's end and
    // the quit signals taken over.
    void Start();
    const CPowerEvents& Logind() const { return logind_; }

    // PrepareForSleep and PrepareForShutdown.
    void OnSleepSignal(bool start);
    void OnShutdownSignal(bool start);
    // The block on sleep follows the PIN commands and the dial-up settings.
    void UpdateSleepBlock();

    // The close command's end, after its question: the connection settled, the main loop ended.
    void Quit();
    // The end without a question (a quit signal, shutdown): also the port closed, and every
    // running loop ended first, a dialog's too.
    void QuitNow();

Q_SIGNALS:
    // The program ends: the window goes, other programs no longer reach it.
    void ending();

private:
    void Suspend();
    void Resume();

    CPowerEvents& logind_;
    CardController& card_;
    ConnectionSide& connection_;
    QuitSignalWatch& quitSignals_;
    EventLoopPause& pause_;
    LoopsEnd endLoops_;
};
