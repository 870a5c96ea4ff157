#include "windows/security/CCfgPinChangeDlg.h"

#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "cardlink/CCardModem.h"
#include "windows/kit/ControlIds.h"
#include "res/StringIds.h"
#include "common/CodeRule.h"
#include "windows/rules/PinAttempt.h"
#include "ui_CCfgPinChangeDlg.h"

CCfgPinChangeDlg::CCfgPinChangeDlg(cardlink::CCardModem& modem, QWidget* parent)
    : QDialog(parent), m_pModem(&modem), ui_(std::make_unique<Ui::CCfgPinChangeDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CCfgPinChangeDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CCfgPinChangeDlg::reject);
}

CCfgPinChangeDlg::~CCfgPinChangeDlg() = default;

int CCfgPinChangeDlg::DoModal() {
    if (!InitFromCard()) return IDCANCEL;
    return RunModal(*this);
}

bool CCfgPinChangeDlg::InitFromCard() {
    const auto retries = m_pModem->GetPinRetryCount();
    if (!retries) {
        ShowCommError();
        return false;
    }
    m_nRetries = retries.value();
    ui_->attemptsLeft->setText(QString::asprintf("%d 回", m_nRetries));
    return true;
}

void CCfgPinChangeDlg::UpdateData(bool save) {
    if (save) {
        m_strCurrentPin = ui_->currentPinEdit->text().toStdString();
        m_strNewPin = ui_->newPinEdit->text().toStdString();
        m_strConfirmPin = ui_->confirmPinEdit->text().toStdString();
    } else {
        ui_->currentPinEdit->setText(QString::fromStdString(m_strCurrentPin));
        ui_->newPinEdit->setText(QString::fromStdString(m_strNewPin));
        ui_->confirmPinEdit->setText(QString::fromStdString(m_strConfirmPin));
    }
}

void CCfgPinChangeDlg::AskAgain() {
    m_strCurrentPin.clear();
    m_strNewPin.clear();
    m_strConfirmPin.clear();
    UpdateData(false);
    ui_->currentPinEdit->setFocus();
}

void CCfgPinChangeDlg::accept() {
    UpdateData(true);
    if (!IsValidCode(m_strCurrentPin) || !IsValidCode(m_strNewPin) ||
        !IsValidCode(m_strConfirmPin)) {
        ShowMessage(this, IDS_CODE_INPUT_CHECK_CAPTION, IDS_CODE_INPUT_CHECK_TEXT, MB_ICONERROR);
        AskAgain();
        return;
    }
    if (m_strNewPin != m_strConfirmPin) {
        ShowMessage(this, IDS_NEW_PIN_DIFFER_CAPTION, IDS_NEW_PIN_DIFFER_TEXT, MB_ICONERROR);
        AskAgain();
        return;
    }
    const cardlink::CardStatus changed =
        m_pModem->ChangePinSynchronised(m_strCurrentPin, m_strNewPin);
    switch (ClassifyPinAttempt(changed, m_nRetries)) {
        case PinAttemptOutcome::Accepted:
            m_bChanged = 1;
            QDialog::accept();
            return;
        case PinAttemptOutcome::AskAgain:
            ShowMessage(this, IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT, MB_ICONERROR);
            if (!InitFromCard()) {
                reject();
                return;
            }
            AskAgain();
            return;
        case PinAttemptOutcome::Blocked:
            ShowMessage(this, IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT, MB_ICONERROR);
            m_bChanged = 0;
            QDialog::accept();
            return;
        case PinAttemptOutcome::CommError:
            ShowCommError();
            reject();
            return;
    }
}
