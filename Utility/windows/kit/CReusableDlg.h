#pragma once
// A dialog that lives as long as its owner and runs modally many times (the main window's
// connecting, disconnecting and status dialogs). Its window "exists" only while a run is open.
// The owner may end it from outside at any moment: an end asked for while no run is open does
// nothing, and a queued end is carried out only in the run it was asked for, so a late one can
// never end the next run.
#include <QDialog>
#include <atomic>

#include "windows/rules/MessageStyle.h"

inline constexpr int kDialogAlreadyRunning = -2;

class CReusableDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReusableDlg(QWidget* parent = nullptr);

    // Runs the dialog modally (through RunModal); returns IDOK, IDCANCEL or the code it ended
    // with. A dialog already running is brought to the front instead and kDialogAlreadyRunning
    // returned, never IDCANCEL, which a caller could take for the user's cancel.
    int DoModal();

    // True while a run is open (the system's "the dialog's window exists").
    bool IsRunning() const { return isVisible(); }

    // Ends the open run now with code (IDOK, IDCANCEL). Nothing when no run is open.
    void SendEnd(int code);
    // Queues the end of the run open now (a posted command); safe from any thread. Nothing
    // happens when no run is open by the time it is carried out, or when another run is.
    void PostEnd(int code);

protected:
    // Called each time a run opens (also for show() alone, as for a screenshot), before the
    // window appears: everything a fresh window from the template would show is set again here.
    virtual void OnInitDialog() {}

    void showEvent(QShowEvent* event) override;

private:
    std::atomic<unsigned> m_nRun{0};
};
