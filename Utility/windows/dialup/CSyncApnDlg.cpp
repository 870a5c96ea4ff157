#include "windows/dialup/CSyncApnDlg.h"

#include "dialup/EntryTurn.h"

#include <QStyle>

#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "cardlink/CCardModem.h"
#include "dialup/CDialupManager.h"
#include "windows/dialup/CSyncApnListDlg.h"
#include "windows/dialup/CardPortAccess.h"
#include "windows/kit/ControlIds.h"
#include "res/StringIds.h"
#include "ui_CSyncApnDlg.h"

CSyncApnDlg::CSyncApnDlg(ApnSyncTarget& target, QWidget* parent)
    : QDialog(parent), m_target(target), ui_(std::make_unique<Ui::CSyncApnDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CSyncApnDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CSyncApnDlg::reject);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui_->warningIcon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    ui_->resetRadio->setChecked(true);
}

CSyncApnDlg::~CSyncApnDlg() = default;

int CSyncApnDlg::DoModal() {
    return RunModal(*this);
}

void CSyncApnDlg::accept() {
    m_nMethod = ui_->utilityToCardRadio->isChecked()   ? 1
                : ui_->cardToUtilityRadio->isChecked() ? 2
                                                       : 0;
    bool done = false;
    switch (m_nMethod) {
        case 0:
            done = ShowMessage(this, IDS_SYNC_INITIALISE_CAPTION, IDS_SYNC_INITIALISE_TEXT,
                               MB_YESNO | MB_ICONQUESTION) == IDYES &&
                   Initialise();
            break;
        case 1:
            done = ShowMessage(this, IDS_SYNC_COPY_TO_CARD_CAPTION, IDS_SYNC_COPY_TO_CARD_TEXT,
                               MB_YESNO | MB_ICONQUESTION) == IDYES &&
                   CopyToCard();
            break;
        default: {
            CSyncApnListDlg list(m_target, this);
            done = list.DoModal() == IDOK;
            break;
        }
    }
    if (done) QDialog::accept();
}

void CSyncApnDlg::reject() {
    if (ShowMessage(this, IDS_SYNC_CANCEL_ASK_CAPTION, IDS_SYNC_CANCEL_ASK_TEXT,
                    MB_YESNO | MB_ICONQUESTION) == IDYES)
        QDialog::reject();
}

bool CSyncApnDlg::OpenAndClearCard(CardPortAcquired& port) {
    cardlink::CCardModem& modem = m_target.modem;
    port = AcquireCardPort(this, modem, m_target.portName);
    if (port == CardPortAcquired::Unavailable) {
        ReleaseCardPort(modem, port);
        return false;
    }
    if (!modem.WriteContext(0)) {
        ReleaseCardPort(modem, port);
        ShowWriteError();
        return false;
    }
    return true;
}

bool CSyncApnDlg::Initialise() {
    cardlink::CCardModem& modem = m_target.modem;
    CardPortAcquired port = CardPortAcquired::Unavailable;
    if (!OpenAndClearCard(port)) return false;
    // The store and the phonebook are ours to report on too: a reset the store refused must
    // not end as an agreement.
    // One turn: no other process finds the entries empty in between.
    const EntryTurn turn(m_target.dialup.Store());
    bool stored = turn.Taken() && m_target.dialup.Store().ResetEntries().IsSuccess();
    const OperatorDefaults& d = m_target.defaults;
    if (!modem.WriteContext(1, &d.apn)) {
        ReleaseCardPort(modem, port);
        ShowWriteError();
        return false;
    }
    stored = turn.Taken() &&
             m_target.dialup.Store()
                 .CreateEntry(0, d.apn, d.userName, d.password, SlotDialString(0))
                 .IsSuccess() &&
             stored;
    m_target.cardList = CardApnList{};
    m_target.cardList[0] = d.apn;
    ReleaseCardPort(modem, port);
    m_target.dialup.Usage().EntryIndex = 0;
    if (!stored) ShowWriteError();
    return stored;
}

bool CSyncApnDlg::CopyToCard() {
    const std::vector<std::string> names = m_target.dialup.Store().ListEntrySlots();
    cardlink::CCardModem& modem = m_target.modem;
    CardPortAcquired port = CardPortAcquired::Unavailable;
    if (!OpenAndClearCard(port)) return false;
    m_target.cardList = CardApnList{};
    bool ok = true;
    for (int k = 0; k < kApnSlots && k < static_cast<int>(names.size()); ++k) {
        if (names[k].empty()) continue;
        if (!modem.WriteContext(k + 1, &names[k])) {
            ShowWriteError();
            ok = false;
            break;
        }
        m_target.cardList[k] = names[k];
    }
    ReleaseCardPort(modem, port);
    return ok;
}
