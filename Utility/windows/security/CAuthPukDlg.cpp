#include "windows/security/CAuthPukDlg.h"

#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "windows/kit/ControlIds.h"
#include "res/StringIds.h"
#include "common/CodeRule.h"
#include "ui_CAuthPukDlg.h"

CAuthPukDlg::CAuthPukDlg(int remaining, QWidget* parent)
    : QDialog(parent), m_nRemaining(remaining), ui_(std::make_unique<Ui::CAuthPukDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CAuthPukDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CAuthPukDlg::reject);
    ui_->attemptsLeft->setText(QString::asprintf("%d 回", m_nRemaining));
    UpdateData(false);
}

CAuthPukDlg::~CAuthPukDlg() = default;

int CAuthPukDlg::DoModal() {
    return RunModal(*this);
}

void CAuthPukDlg::UpdateData(bool save) {
    if (save) {
        m_strPuk = ui_->pukEdit->text().toStdString();
        m_strNewPin = ui_->newPinEdit->text().toStdString();
        m_strConfirmPin = ui_->confirmPinEdit->text().toStdString();
    } else {
        ui_->pukEdit->setText(QString::fromStdString(m_strPuk));
        ui_->newPinEdit->setText(QString::fromStdString(m_strNewPin));
        ui_->confirmPinEdit->setText(QString::fromStdString(m_strConfirmPin));
    }
}

void CAuthPukDlg::accept() {
    UpdateData(true);
    if (!IsValidCode(m_strPuk) || !IsValidCode(m_strNewPin) || !IsValidCode(m_strConfirmPin)) {
        ShowMessage(this, IDS_CODE_INPUT_CHECK_CAPTION, IDS_CODE_INPUT_CHECK_TEXT, MB_ICONERROR);
    } else if (m_strNewPin != m_strConfirmPin) {
        ShowMessage(this, IDS_NEW_PIN_DIFFER_CAPTION, IDS_NEW_PIN_DIFFER_TEXT, MB_ICONERROR);
    } else {
        QDialog::accept();
        return;
    }
    m_strPuk.clear();
    m_strNewPin.clear();
    m_strConfirmPin.clear();
    UpdateData(false);
    ui_->pukEdit->setFocus();
}
