#pragma once
// The wait while the connection is hung up. The user cannot close it; the main
// window ends it with the OK command when the hang-up has finished. Its text moves every
// 500 ms. Should that report never come, it ends itself after m_nTimeLimitMs, so the utility
// cannot be held behind it for ever. Built once with the main window, run for every hang-up.
#include <QTimer>
#include <memory>

#include "windows/kit/CReusableDlg.h"

namespace Ui {
class CDialupDisconnectingDlg;
}

inline constexpr int kDisconnectingStepMs = 500;
inline constexpr int kDisconnectingTimeLimitMs = 30000;

class CDialupDisconnectingDlg : public CReusableDlg {
    Q_OBJECT
public:
    explicit CDialupDisconnectingDlg(QWidget* parent = nullptr);
    ~CDialupDisconnectingDlg() override;

    // DoModal (CReusableDlg) returns IDOK when ended by the OK command, IDCANCEL when the time
    // limit ended it.

    // The hang-up has finished: the OK command, at once (nothing when no run is open).
    void SendOk() { SendEnd(IDOK); }
    // The same, queued.
    void PostOk() { PostEnd(IDOK); }

    int m_nCounter = 0;
    int m_nTimeLimitMs = kDisconnectingTimeLimitMs;

protected:
    void OnInitDialog() override;
    void hideEvent(QHideEvent* event) override;
    void reject() override {}  // neither Escape nor the window's close ends the wait

private:
    void OnTimer();

    std::unique_ptr<Ui::CDialupDisconnectingDlg> ui_;
    QString m_strTemplateText;
    QTimer m_timer;
    QTimer m_limit;
};
