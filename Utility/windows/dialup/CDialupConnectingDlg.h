#pragma once
// The wait while a connection is dialled. It does not talk to the dial-up layer:
// the main window puts the dial's progress into control 1121 and ends it, with IDOK when the
// connection is up and IDCANCEL when the dial failed; the user's Cancel ends it with IDCANCEL.
// Built once with the main window and run for every dial.
#include <QString>
#include <memory>

#include "windows/kit/CReusableDlg.h"

namespace Ui {
class CDialupConnectingDlg;
}

class CDialupConnectingDlg : public CReusableDlg {
    Q_OBJECT
public:
    explicit CDialupConnectingDlg(QWidget* parent = nullptr);
    ~CDialupConnectingDlg() override;

    // Control 1121; a run starts with the template's text again.
    void SetProgressText(const QString& text);
    // Connected: the OK command, queued, so the last progress text is painted first.
    void PostOk() { PostEnd(IDOK); }
    // The dial failed: the Cancel command, at once.
    void SendCancel() { SendEnd(IDCANCEL); }

    // The title shown while it runs, in place of the template's caption.
    QString m_strTitle;

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CDialupConnectingDlg> ui_;
    QString m_strTemplateText;
};
