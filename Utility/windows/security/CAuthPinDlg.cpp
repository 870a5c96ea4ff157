#include "windows/security/CAuthPinDlg.h"

#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "windows/kit/ControlIds.h"
#include "res/StringIds.h"
#include "common/CodeRule.h"
#include "ui_CAuthPinDlg.h"

CAuthPinDlg::CAuthPinDlg(int remaining, QWidget* parent)
    : QDialog(parent), m_nRemaining(remaining), ui_(std::make_unique<Ui::CAuthPinDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CAuthPinDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CAuthPinDlg::reject);
    ui_->attemptsLeft->setText(QString::asprintf("%d 回", m_nRemaining));
    UpdateData(false);
}

CAuthPinDlg::~CAuthPinDlg() = default;

int CAuthPinDlg::DoModal() {
    return RunModal(*this);
}

void CAuthPinDlg::UpdateData(bool save) {
    if (save)
        m_strPin = ui_->pinEdit->text().toStdString();
    else
        ui_->pinEdit->setText(QString::fromStdString(m_strPin));
}

void CAuthPinDlg::accept() {
    UpdateData(true);
    if (IsValidCode(m_strPin)) {
        QDialog::accept();
        return;
    }
    ShowMessage(this, IDS_CODE_INPUT_CHECK_CAPTION, IDS_CODE_INPUT_CHECK_TEXT, MB_ICONERROR);
    m_strPin.clear();
    UpdateData(false);
    ui_->pinEdit->setFocus();
}
