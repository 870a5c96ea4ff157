#include "windows/dialup/CDialupDisconnectingDlg.h"

#include <QFontMetrics>
#include <QHideEvent>

#include "windows/kit/DialogFrame.h"
#include "dialup/DisconnectingDots.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ResText.h"
#include "ui_CDialupDisconnectingDlg.h"

CDialupDisconnectingDlg::CDialupDisconnectingDlg(QWidget* parent)
    : CReusableDlg(parent), ui_(std::make_unique<Ui::CDialupDisconnectingDlg>()) {
    ui_->setupUi(this);
    SetDialogFrame(*this, DialogFrame::kModalNoSystemMenu);
    m_strTemplateText = ui_->progressText->text();
    // The buttons only carry commands; neither is shown or usable.
    ui_->okButton->hide();
    ui_->cancelButton->hide();
    // Room for the longest state, so the window keeps its size while the dots move.
    const QFontMetrics fm(ui_->progressText->font());
    ui_->progressText->setMinimumWidth(
        fm.horizontalAdvance(ResText(IDS_DISCONNECTING_TEXT) + " ...") + fm.averageCharWidth());
    setMinimumWidth(260);  // 173 dialog units
    m_timer.setInterval(kDisconnectingStepMs);
    connect(&m_timer, &QTimer::timeout, this, &CDialupDisconnectingDlg::OnTimer);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] { SendEnd(IDCANCEL); });
}

CDialupDisconnectingDlg::~CDialupDisconnectingDlg() = default;

void CDialupDisconnectingDlg::OnInitDialog() {
    m_nCounter = 0;
    ui_->progressText->setText(m_strTemplateText);
    m_timer.start();
    m_limit.start(m_nTimeLimitMs);
    // Set-foreground: the wait comes to the front even while the main window is in the tray.
    raise();
    activateWindow();
}

void CDialupDisconnectingDlg::hideEvent(QHideEvent* event) {
    // However the run ended (OK, the time limit, or hidden by its owner), nothing more ticks.
    if (!event->spontaneous()) {
        m_timer.stop();
        m_limit.stop();
    }
    CReusableDlg::hideEvent(event);
}

void CDialupDisconnectingDlg::OnTimer() {
    ui_->progressText->setText(ResText(IDS_DISCONNECTING_TEXT) +
                               QString::fromStdString(NextDisconnectingDots(m_nCounter)));
}
