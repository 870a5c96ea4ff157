#include "windows/dialup/CSyncApnListDlg.h"

#include "dialup/EntryTurn.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "cardlink/CCardModem.h"
#include "windows/dialup/CCfgDialupEntryModifyDlg.h"
#include "dialup/CDialupManager.h"
#include "windows/dialup/CardPortAccess.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ResText.h"
#include "res/StringIds.h"
#include "ui_CSyncApnListDlg.h"

namespace {
QColor ColourOf(RowTone tone) {
    switch (tone) {
        case RowTone::Unsettled:
            return QColor(255, 0, 0);
        case RowTone::Named:
            return QColor(0, 0, 0);
        default:
            return QColor(192, 192, 192);
    }
}
}  // namespace

CSyncApnListDlg::CSyncApnListDlg(ApnSyncTarget& target, QWidget* parent)
    : QDialog(parent), m_target(target), ui_(std::make_unique<Ui::CSyncApnListDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CSyncApnListDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CSyncApnListDlg::reject);
    connect(ui_->deleteButton, &QPushButton::clicked, this, &CSyncApnListDlg::OnDelete);
    connect(ui_->modifyButton, &QPushButton::clicked, this, &CSyncApnListDlg::OnChange);
    connect(ui_->apnList, &QTreeWidget::itemSelectionChanged, this,
            &CSyncApnListDlg::UpdateRowButtons);
    connect(ui_->apnList, &QTreeWidget::itemDoubleClicked, this, &CSyncApnListDlg::OnChange);
    QHeaderView* header = ui_->apnList->header();
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(0, 25);
    header->resizeSection(1, 257);
    ui_->apnList->headerItem()->setTextAlignment(0, Qt::AlignCenter);
}

CSyncApnListDlg::~CSyncApnListDlg() = default;

int CSyncApnListDlg::DoModal() {
    OnInitDialog();
    return RunModal(*this);
}

void CSyncApnListDlg::OnInitDialog() {
    m_rows = BuildApnRows(m_target.dialup.Store().ListEntrySlots(), m_target.cardList);
    RefillList();
    ui_->okButton->setEnabled(false);
    UpdateRowButtons();
}

void CSyncApnListDlg::RefillList() {
    const int selected = SelectedRow();
    QTreeWidget* list = ui_->apnList;
    list->clear();
    for (int k = 0; k < kApnSlots; ++k) {
        auto* item = new QTreeWidgetItem(
            list, {QString::number(k + 1), QString::fromStdString(m_rows[k].apn)});
        item->setTextAlignment(0, Qt::AlignCenter);
        const QColor colour = ColourOf(ToneOf(m_rows[k]));
        item->setForeground(0, colour);
        item->setForeground(1, colour);
    }
    if (selected >= 0) list->setCurrentItem(list->topLevelItem(selected));
    ui_->okButton->setEnabled(AllRowsSettled(m_rows));
    UpdateRowButtons();
}

int CSyncApnListDlg::SelectedRow() const {
    const auto items = ui_->apnList->selectedItems();
    return items.isEmpty() ? -1 : ui_->apnList->indexOfTopLevelItem(items.front());
}

void CSyncApnListDlg::UpdateRowButtons() {
    const int k = SelectedRow();
    const bool named = k >= 0 && !m_rows[k].apn.empty();
    ui_->deleteButton->setEnabled(named);
    ui_->modifyButton->setEnabled(named);
}

void CSyncApnListDlg::OnDelete() {
    const int k = SelectedRow();
    if (k < 0 || m_rows[k].apn.empty()) return;
    const bool first = k == 0;
    const QString text =
        first ? ResFormat(IDS_ENTRY1_DELETE_TEXT,
                          NameInMessage(QString::fromStdString(m_target.defaults.apn)))
              : ResFormat(IDS_ENTRY_DELETE_TEXT,
                          NameInMessage(QString::fromStdString(m_target.cardList[k])));
    if (ShowMessageText(this, first ? IDS_ENTRY1_DELETE_CAPTION : IDS_ENTRY_DELETE_CAPTION, text,
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    DeleteApnRow(m_rows, k, m_target.defaults);
    RefillList();
}

void CSyncApnListDlg::OnChange() {
    const int k = SelectedRow();
    if (k < 0 || m_rows[k].apn.empty()) return;
    ApnRow& row = m_rows[k];
    // The slot names the edit dialog compares with are the rows as they stand now, so a row
    // reset to the operator's default shows that name.
    CardApnList names;
    for (int i = 0; i < kApnSlots; ++i) names[i] = m_rows[i].apn;
    const bool settled = row.settled != 0;
    CCfgDialupEntryModifyDlg dlg(m_target.dialup.Store(), names, k + 1,
                                 settled ? row.apn : m_target.cardList[k], false, false, !settled);
    if (settled) {
        dlg.m_strUserName = row.userName;
        dlg.m_strPassword = row.password;
    }
    if (dlg.DoModal() != IDOK) return;
    row.settled = 1;
    row.userName = dlg.m_strUserName;
    row.password = dlg.m_strPassword;
    RefillList();
}

bool CSyncApnListDlg::WriteEntries() {
    EntryStore& store = m_target.dialup.Store();
    // The rows' deletes and creates in one turn, against the entries as they are now.
    const EntryTurn turn(store);
    if (!turn.Taken()) return false;
    bool ok = true;
    for (const ApnRow& row : m_rows)
        if ((row.utilityName != row.apn || row.changed) && !row.utilityName.empty())
            (void)store.DeleteEntry(row.utilityName);  // a name already gone is no failure
    for (int k = 0; k < kApnSlots; ++k) {
        const ApnRow& row = m_rows[k];
        if (row.apn.empty() || row.changed) continue;
        const std::string dial = SlotDialString(k);
        if (row.utilityName != row.apn) {
            ok = store.CreateEntry(k, row.apn, row.userName, row.password, dial).IsSuccess() && ok;
        } else {
            ok = store.SetEntryCredentials(row.apn, row.userName, row.password).IsSuccess() && ok;
            ok = store.Book().SetEntryPhoneNumber(row.apn, dial).IsSuccess() && ok;
        }
    }
    return ok;
}

bool CSyncApnListDlg::WriteChangedContexts() {
    cardlink::CCardModem& modem = m_target.modem;
    const OperatorDefaults& d = m_target.defaults;
    for (int k = 0; k < kApnSlots; ++k) {
        if (!m_rows[k].changed) continue;
        if (!modem.WriteContext(k + 1)) {
            ShowWriteError();
            return false;
        }
        if (k == 0) {
            if (!modem.WriteContext(1, &d.apn)) {
                ShowWriteError();
                return false;
            }
            m_target.cardList[0] = d.apn;
            if (!m_target.dialup.Store()
                     .CreateEntry(0, d.apn, d.userName, d.password, SlotDialString(0))
                     .IsSuccess()) {
                ShowWriteError();
                return false;
            }
        } else {
            m_target.cardList[k].clear();
        }
    }
    return true;
}

void CSyncApnListDlg::accept() {
    if (!AllRowsSettled(m_rows)) return;
    // The port comes first: when the card cannot be reached nothing at all is changed.
    const bool cardWrite = AnyRowChanged(m_rows);
    CardPortAcquired port = CardPortAcquired::WasOpen;
    if (cardWrite) {
        port = AcquireCardPort(this, m_target.modem, m_target.portName);
        if (port == CardPortAcquired::Unavailable) {
            ReleaseCardPort(m_target.modem, port);
            return;
        }
    }
    const bool entriesWritten = WriteEntries();
    const bool contextsWritten = !cardWrite || WriteChangedContexts();
    if (cardWrite) ReleaseCardPort(m_target.modem, port);
    if (!entriesWritten && contextsWritten) ShowWriteError();
    if (!entriesWritten || !contextsWritten) {
        done(kSyncListWriteFailed);
        return;
    }
    m_target.dialup.Usage().EntryIndex = 0;
    QDialog::accept();
}
