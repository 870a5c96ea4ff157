#include "windows/dialup/CDialupConnectingDlg.h"

#include <QFontMetrics>

#include "windows/kit/DialogFrame.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/ResText.h"
#include "ui_CDialupConnectingDlg.h"

namespace {
constexpr int kConnectingBitmap = 222;
// The progress texts the main window puts into 1121 (by dial state).
constexpr int kProgressTexts[] = {IDS_DIAL_OPEN_PORT,        IDS_DIAL_CONNECT_DEVICE,
                                  IDS_DIAL_DEVICE_CONNECTED, IDS_DIAL_AUTHENTICATE,
                                  IDS_DIAL_AUTHENTICATED,    IDS_DIAL_CONNECTED};
}  // namespace

CDialupConnectingDlg::CDialupConnectingDlg(QWidget* parent)
    : CReusableDlg(parent),
      m_strTitle(QStringLiteral("接続しています...")),
      ui_(std::make_unique<Ui::CDialupConnectingDlg>()) {
    ui_->setupUi(this);
    // A caption without a system menu: no close box; Escape still cancels, as Cancel does.
    SetDialogFrame(*this, DialogFrame::kModalNoSystemMenu);
    m_strTemplateText = ui_->progressText->text();
    ui_->picture->setPixmap(ResBitmap(kConnectingBitmap));
    // The OK button only carries the main window's command; the user never sees it, and Enter
    // must not end the wait as if connected.
    ui_->okButton->hide();
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Wide enough for the longest progress text, so the window keeps its size during a dial.
    const QFontMetrics fm(ui_->progressText->font());
    int width = fm.horizontalAdvance(m_strTemplateText);
    for (int id : kProgressTexts) width = std::max(width, fm.horizontalAdvance(ResText(id)));
    ui_->progressText->setMinimumWidth(width + fm.averageCharWidth());
    setMinimumWidth(276);  // 184 dialog units
}

CDialupConnectingDlg::~CDialupConnectingDlg() = default;

void CDialupConnectingDlg::SetProgressText(const QString& text) {
    ui_->progressText->setText(text);
}

void CDialupConnectingDlg::OnInitDialog() {
    setWindowTitle(m_strTitle);
    ui_->progressText->setText(m_strTemplateText);
    ui_->cancelButton->setFocus();
}
