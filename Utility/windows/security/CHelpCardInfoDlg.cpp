#include "windows/security/CHelpCardInfoDlg.h"

#include "windows/kit/ModalHook.h"
#include "windows/kit/ControlIds.h"
#include "ui_CHelpCardInfoDlg.h"

namespace {
// A card that answers with a flood would otherwise stretch the dialog past the screen.
constexpr qsizetype kMaxShown = 64;

QString Shown(const std::string& text) {
    QString s = QString::fromStdString(text);
    if (s.size() > kMaxShown) s = s.left(kMaxShown) + QChar(0x2026);
    return s;
}
}  // namespace

CHelpCardInfoDlg::CHelpCardInfoDlg(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CHelpCardInfoDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CHelpCardInfoDlg::accept);
}

CHelpCardInfoDlg::~CHelpCardInfoDlg() = default;

int CHelpCardInfoDlg::DoModal() {
    return RunModal(*this);
}

void CHelpCardInfoDlg::showEvent(QShowEvent* event) {
    // The card's texts as they came, never read as markup; bytes that are not UTF-8 show as
    // replacement characters.
    ui_->phoneNumber->setText(Shown(m_strPhoneNumber));
    ui_->softwareVersion->setText(Shown(m_strVersion));
    QDialog::showEvent(event);
}
