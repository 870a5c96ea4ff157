#include "windows/security/CCfgPinAuthDlg.h"

#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "cardlink/CCardModem.h"
#include "windows/kit/ControlIds.h"
#include "res/StringIds.h"
#include "windows/security/CAuthPinDlg.h"
#include "windows/rules/PinAttempt.h"
#include "ui_CCfgPinAuthDlg.h"

CCfgPinAuthDlg::CCfgPinAuthDlg(cardlink::CCardModem& modem, QWidget* parent)
    : QDialog(parent), m_pModem(&modem), ui_(std::make_unique<Ui::CCfgPinAuthDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CCfgPinAuthDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CCfgPinAuthDlg::reject);
    connect(ui_->pinCheckRadio, &QRadioButton::clicked, this, [this] { OnRadioClicked(); });
    connect(ui_->noPinCheckRadio, &QRadioButton::clicked, this, [this] { OnRadioClicked(); });
}

CCfgPinAuthDlg::~CCfgPinAuthDlg() = default;

int CCfgPinAuthDlg::DoModal() {
    if (!InitFromCard()) return IDCANCEL;
    return RunModal(*this);
}

bool CCfgPinAuthDlg::InitFromCard() {
    const auto lock = m_pModem->GetPinLockState();
    if (!lock) {
        ShowCommError();
        return false;
    }
    m_nLock = lock.value() == cardlink::PinLock::On ? 1 : 0;
    (m_nLock == 1 ? ui_->pinCheckRadio : ui_->noPinCheckRadio)->setChecked(true);
    // Usable only once the other setting is selected.
    ui_->okButton->setEnabled(false);
    return true;
}

void CCfgPinAuthDlg::OnRadioClicked() {
    const int selected = ui_->pinCheckRadio->isChecked() ? 1 : 0;
    ui_->okButton->setEnabled(selected != m_nLock);
}

void CCfgPinAuthDlg::accept() {
    const int wanted = m_nLock == 0 ? 1 : 0;
    for (;;) {
        const auto retries = m_pModem->GetPinRetryCount();
        if (!retries) {
            ShowCommError();
            reject();
            return;
        }
        const int count = retries.value();
        if (count == 0) break;  // nothing left to try: the PIN is blocked
        CAuthPinDlg pinDlg(count, this);
        const int asked = pinDlg.DoModal();
        if (asked == IDCANCEL) return;  // this dialog stays open
        if (asked == IDOK) {
            const PinAttemptOutcome outcome =
                ClassifyPinAttempt(m_pModem->SetPinLockConfirmed(wanted, pinDlg.m_strPin), count);
            if (outcome == PinAttemptOutcome::Accepted) {
                m_bChanged = 1;
                break;
            }
            if (outcome == PinAttemptOutcome::Blocked) {
                ShowMessage(this, IDS_PIN_LOCKED_CAPTION, IDS_PIN_LOCKED_TEXT, MB_ICONERROR);
                m_bChanged = 0;
                break;
            }
            if (outcome == PinAttemptOutcome::CommError) {
                ShowCommError();
                reject();
                return;
            }
            ShowMessage(this, IDS_PIN_MISMATCH_CAPTION, IDS_PIN_MISMATCH_TEXT, MB_ICONERROR);
        }
        if (count < 2) break;
    }
    m_nLock = ui_->pinCheckRadio->isChecked() ? 1 : 0;
    QDialog::accept();
}
