#include "windows/kit/CReusableDlg.h"

#include <QShowEvent>

#include "windows/rules/MessageStyle.h"
#include "windows/kit/ModalHook.h"

CReusableDlg::CReusableDlg(QWidget* parent) : QDialog(parent) {}

int CReusableDlg::DoModal() {
    if (IsRunning()) {
        // A second modal loop on the same window would nest inside the first.
        raise();
        activateWindow();
        return kDialogAlreadyRunning;
    }
    return RunModal(*this);
}

void CReusableDlg::SendEnd(int code) {
    if (IsRunning()) done(code);
}

void CReusableDlg::PostEnd(int code) {
    const unsigned run = m_nRun.load();
    QMetaObject::invokeMethod(
        this,
        [this, run, code] {
            if (IsRunning() && m_nRun.load() == run) done(code);
        },
        Qt::QueuedConnection);
}

void CReusableDlg::showEvent(QShowEvent* event) {
    // A spontaneous show is the window system bringing back a window already open.
    if (!event->spontaneous()) {
        ++m_nRun;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}
