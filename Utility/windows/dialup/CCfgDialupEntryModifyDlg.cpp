#include "windows/dialup/CCfgDialupEntryModifyDlg.h"

#include <algorithm>

#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "windows/dialup/CCfgDialupEntryPropertiesDlg.h"
#include "dialup/EntryStore.h"
#include "dialup/EntryPageRules.h"
#include "dialup/EntryNameMessage.h"
#include "windows/kit/ControlIds.h"
#include "res/StringIds.h"
#include "ui_CCfgDialupEntryModifyDlg.h"

namespace {
// Validation results a name that cannot be changed here must not fail with: every refusal but
// the remote access layer's AlreadyExists, which is expected for such a name.
bool RefusedAsFixedName(const DialupResult& validation) {
    return validation == DialupCode::EntryNameEmpty || validation == platform::RasResult::InvalidName ||
           validation == DialupCode::EntryNameTooLong;
}
}  // namespace

CCfgDialupEntryModifyDlg::CCfgDialupEntryModifyDlg(EntryStore& store, const CardApnList& names,
                                                   int slotNumber, const std::string& name,
                                                   bool showDetails, bool nameEditable,
                                                   bool loadExisting, QWidget* parent)
    : QDialog(parent),
      m_strInitialName(name),
      m_strName(name),
      m_strStoredName(name),
      m_store(store),
      m_names(names),
      m_nSlotNumber(std::clamp(slotNumber, 1, kApnSlots)),
      m_bShowDetails(showDetails),
      m_bNameEditable(nameEditable),
      m_bLoadExisting(loadExisting),
      ui_(std::make_unique<Ui::CCfgDialupEntryModifyDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CCfgDialupEntryModifyDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CCfgDialupEntryModifyDlg::reject);
    connect(ui_->advancedButton, &QPushButton::clicked, this, &CCfgDialupEntryModifyDlg::OnDetails);
    connect(ui_->entryNameEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_bShowDetails) ui_->advancedButton->setEnabled(!text.isEmpty());
    });
}

CCfgDialupEntryModifyDlg::~CCfgDialupEntryModifyDlg() = default;

int CCfgDialupEntryModifyDlg::DoModal() {
    OnInitDialog();
    return RunModal(*this);
}

void CCfgDialupEntryModifyDlg::OnInitDialog() {
    ui_->advancedButton->setVisible(m_bShowDetails);
    if (!m_bNameEditable) {
        ui_->entryNameEdit->setReadOnly(true);
        const std::string& slotName = m_names[m_nSlotNumber - 1];
        if (slotName != m_strName) {
            m_strName = slotName;
            m_strInitialName.clear();
            m_strStoredName.clear();
        }
    }
    if (m_strName.empty()) {
        ui_->advancedButton->setEnabled(false);
    } else if (m_bLoadExisting) {
        std::string user, password, dial;
        if (m_store.GetEntry(m_strName, user, password, dial).IsSuccess()) {
            m_strUserName = user;
            m_strPassword = password;
            m_strDialString = dial;
        }
    }
    if (!m_bNameEditable || !m_bLoadExisting || m_strDialString.empty())
        m_strDialString = SlotDialString(m_nSlotNumber - 1);
    UpdateData(false);
    if (!m_bNameEditable) ui_->userNameEdit->setFocus();
}

void CCfgDialupEntryModifyDlg::UpdateData(bool save) {
    if (save) {
        m_strName = ui_->entryNameEdit->text().toStdString();
        m_strUserName = ui_->userNameEdit->text().toStdString();
        m_strPassword = ui_->passwordEdit->text().toStdString();
    } else {
        ui_->entryNameEdit->setText(QString::fromStdString(m_strName));
        ui_->userNameEdit->setText(QString::fromStdString(m_strUserName));
        ui_->passwordEdit->setText(QString::fromStdString(m_strPassword));
        ui_->dialNumber->setText(QString::fromStdString(m_strDialString));
    }
}

bool CCfgDialupEntryModifyDlg::RefuseName(const DialupResult& validation) {
    const std::optional<StringId> text = EntryNameMessage(validation);
    if (!text) return false;
    ShowMessage(this, IDS_ENTRY_CHECK_CAPTION, *text, MB_ICONERROR);
    ui_->entryNameEdit->setFocus();
    return true;
}

bool CCfgDialupEntryModifyDlg::RefuseCredentials() {
    QLineEdit* bad = !IsDialableCredential(m_strUserName)   ? ui_->userNameEdit
                     : !IsDialableCredential(m_strPassword) ? ui_->passwordEdit
                                                            : nullptr;
    if (!bad) return false;
    ShowMessageText(
        this, IDS_ENTRY_CHECK_CAPTION,
        QStringLiteral("ユーザ名およびパスワードには、改行などの制御文字は使用できません。\n"
                       "それぞれ256バイト以内で入力してください。"),
        MB_ICONERROR);
    bad->setFocus();
    return true;
}

void CCfgDialupEntryModifyDlg::OnDetails() {
    UpdateData(true);
    if (RefuseCredentials()) return;
    if (m_strName != m_strStoredName) {
        if (RefuseName(m_store.Book().ValidateEntryName(m_strName, true))) return;
        const DialupResult rc =
            !m_strStoredName.empty()
                ? m_store.RenameEntry(m_strStoredName, m_strName)
                : m_store.CreateEntry(m_nSlotNumber - 1, m_strName, m_strUserName, m_strPassword,
                                      m_strDialString);
        if (!rc.IsSuccess()) {
            ShowWriteError();
            return;
        }
        m_strStoredName = m_strName;
    }
    // Mended before the properties show; a failure here meets the repair after them, which
    // tells what changed.
    if (!m_bAcceptOtherModems) (void)m_store.RepairEntry(m_strName, 0, nullptr);
    CCfgDialupEntryPropertiesDlg properties(m_store.Book(), m_strName, this);
    if (properties.DoModal() != IDOK) return;
    if (!m_bAcceptOtherModems) {
        if (RepairChangedEntry(m_store.RepairEntry(m_strName, m_nSlotNumber, nullptr)))
            ShowMessage(this, IDS_MODEM_CHANGED_CAPTION, IDS_MODEM_CHANGED_TEXT,
                        MB_ICONINFORMATION);
    }
    (void)m_store.Book().GetEntryPhoneNumber(m_strName, m_strDialString);  // none stored: empty
    UpdateData(false);
    m_bPropertiesEdited = 1;
}

void CCfgDialupEntryModifyDlg::accept() {
    UpdateData(true);
    if (RefuseCredentials()) return;
    if (!m_bNameEditable) {
        // A fixed name is checked for what the phonebook would refuse, so that a card APN it
        // cannot take is explained now, while the user can still delete the row. That the
        // entry exists already is no reason to refuse: the user cannot change the name.
        const DialupResult code = m_store.Book().ValidateEntryName(m_strName, true);
        if (RefusedAsFixedName(code) && RefuseName(code)) return;
    } else if (m_strName.empty() || m_strName != m_strStoredName) {
        if (RefuseName(m_store.Book().ValidateEntryName(m_strName, true))) return;
    }
    // The dialog closes either way; a rename that failed leaves the stored name in the list.
    if (m_strInitialName != m_strStoredName && m_strStoredName != m_strName)
        (void)m_store.RenameEntry(m_strStoredName, m_strName);
    QDialog::accept();
}

void CCfgDialupEntryModifyDlg::reject() {
    // Undoing what the dialog stored meanwhile; the dialog closes either way, and a step that
    // fails leaves the entry as the dialog stored it (the page's list shows it).
    if (m_strStoredName != m_strInitialName) {
        if (!m_strInitialName.empty())
            (void)m_store.RenameEntry(m_strStoredName, m_strInitialName);
        else
            (void)m_store.DeleteEntry(m_strStoredName);
    }
    QDialog::reject();
}
