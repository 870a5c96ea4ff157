#pragma once
// SIGINT, SIGTERM and SIGHUP end the utility the normal way: its event loops end and start-up's
// counterpart (ExitInstance) runs, so a Ctrl+C in the terminal or a stop by a script is a normal
// quit with exit status 0, not a death by signal. The handler only writes a byte to a pipe; the
// event loop reads it.
#include <memory>

class QSocketNotifier;

class QuitSignals {
public:
    // Installs the handlers; call once the application object exists.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // A quit signal has arrived (also one that came while a dialog of start-up ran).
    bool Requested() const { return requested_; }

private:
    void OnSignal();

    int pipe_[2] = {-1, -1};
    bool requested_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};
