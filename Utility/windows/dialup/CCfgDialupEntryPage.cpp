#include "windows/dialup/CCfgDialupEntryPage.h"

#include "dialup/EntryTurn.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include "windows/kit/MessageBox.h"
#include "cardlink/CCardModem.h"
#include "windows/dialup/CCfgDialupEntryModifyDlg.h"
#include "dialup/CDialupManager.h"
#include "windows/dialup/CardPortAccess.h"
#include "dialup/EntryPageRules.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ResText.h"
#include "res/StringIds.h"
#include "ui_CCfgDialupEntryPage.h"

CCfgDialupEntryPage::CCfgDialupEntryPage(ApnSyncTarget& target, bool acceptOtherModems,
                                         QWidget* parent)
    : QWidget(parent),
      m_target(target),
      m_bAcceptOtherModems(acceptOtherModems),
      ui_(std::make_unique<Ui::CCfgDialupEntryPage>()) {
    ui_->setupUi(this);
    QHeaderView* header = ui_->entryList->header();
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(0, 25);
    header->resizeSection(1, 318);
    ui_->entryList->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    connect(ui_->entryList, &QTreeWidget::itemSelectionChanged, this,
            &CCfgDialupEntryPage::UpdateRowButtons);
    connect(ui_->entryList, &QTreeWidget::itemDoubleClicked, this, &CCfgDialupEntryPage::OnEdit);
    connect(ui_->resetButton, &QPushButton::clicked, this, &CCfgDialupEntryPage::OnReset);
    connect(ui_->deleteButton, &QPushButton::clicked, this, &CCfgDialupEntryPage::OnDelete);
    connect(ui_->editButton, &QPushButton::clicked, this, &CCfgDialupEntryPage::OnEdit);
    RefreshEntryList();
}

CCfgDialupEntryPage::~CCfgDialupEntryPage() = default;

void CCfgDialupEntryPage::RefreshEntryList() {
    const int selected = SelectedRow();
    const CardApnList& names = m_target.cardList;
    QTreeWidget* list = ui_->entryList;
    list->clear();
    ui_->currentEntryCombo->clear();
    for (int k = 0; k < kApnSlots; ++k) {
        auto* item =
            new QTreeWidgetItem(list, {QString::number(k + 1), QString::fromStdString(names[k])});
        item->setTextAlignment(0, Qt::AlignCenter);
        if (!names[k].empty()) ui_->currentEntryCombo->addItem(QString::fromStdString(names[k]));
    }
    ui_->currentEntryCombo->setCurrentIndex(
        ComboPositionOfEntry(names, m_target.dialup.Usage().EntryIndex));
    if (selected >= 0) list->setCurrentItem(list->topLevelItem(selected));
    UpdateRowButtons();
}

int CCfgDialupEntryPage::SelectedRow() const {
    const auto items = ui_->entryList->selectedItems();
    return items.isEmpty() ? -1 : ui_->entryList->indexOfTopLevelItem(items.front());
}

void CCfgDialupEntryPage::UpdateRowButtons() {
    const RowButtons b = ButtonsForRow(m_target.cardList, SelectedRow());
    ui_->deleteButton->setEnabled(b.deleteEnabled);
    ui_->editButton->setText(b.addsEntry ? QStringLiteral("追加") : QStringLiteral("編集"));
}

void CCfgDialupEntryPage::Changed() {
    if (onChanged) onChanged();
}

bool CCfgDialupEntryPage::AcquirePort(CardPortAcquired& port) {
    port = AcquireCardPort(this, m_target.modem, m_target.portName);
    if (port != CardPortAcquired::Unavailable) return true;
    ReleaseCardPort(m_target.modem, port);
    return false;
}

bool CCfgDialupEntryPage::WriteCard(CardPortAcquired port, int context, const std::string* apn) {
    if (m_target.modem.WriteContext(context, apn)) return true;
    ReleaseCardPort(m_target.modem, port);
    ShowWriteError();
    return false;
}

void CCfgDialupEntryPage::UndoDialogChanges(const std::string& slotName,
                                            const CCfgDialupEntryModifyDlg& dlg) {
    // What 詳細設定 already did in the phonebook and the store is put back.
    if (dlg.m_strStoredName == slotName) return;
    // Undoing on cancel: a step that fails leaves the entry as the dialog stored it.
    if (slotName.empty())
        (void)m_target.dialup.Store().DeleteEntry(dlg.m_strStoredName);
    else
        (void)m_target.dialup.Store().RenameEntry(dlg.m_strStoredName, slotName);
}

void CCfgDialupEntryPage::OnEdit() {
    const int k = SelectedRow();
    if (k < 0) return;
    const std::string slotName = m_target.cardList[k];
    CCfgDialupEntryModifyDlg dlg(m_target.dialup.Store(), m_target.cardList, k + 1, slotName, true,
                                 true, true, this);
    dlg.m_bAcceptOtherModems = m_bAcceptOtherModems;
    const int rc = dlg.DoModal();
    if (rc != IDOK) {
        if (dlg.m_bPropertiesEdited) Changed();
        return;
    }
    if (dlg.m_strName != slotName) {
        CardPortAcquired port = CardPortAcquired::Unavailable;
        // A card that cannot be reached, or refuses the name, leaves the slot as it was: the
        // entry dialog's own changes are taken back too.
        if (!AcquirePort(port) || !WriteCard(port, k + 1, &dlg.m_strName)) {
            UndoDialogChanges(slotName, dlg);
            return;
        }
        EntryStore& store = m_target.dialup.Store();
        DialupResult done;
        // The slot's check and its change in one turn: another process's change in between
        // is read first, never saved over.
        const EntryTurn turn(store);
        if (!turn.Taken()) {
            done = turn.Result();
        } else if (slotName.empty()) {
            done = store.FindEntrySlot(dlg.m_strName) == k
                       ? DialupCode::Success  // 詳細設定 created it already
                       : store.CreateEntry(k, dlg.m_strName, dlg.m_strUserName, dlg.m_strPassword,
                                           dlg.m_strDialString);
        } else if (store.FindEntrySlot(dlg.m_strName) != k) {
            done = store.RenameEntry(slotName, dlg.m_strName);
        }
        ReleaseCardPort(m_target.modem, port);
        if (!done.IsSuccess()) {
            // The card holds the new name, the utility does not: say so; the next check of
            // the two offers to bring them together.
            ShowWriteError();
            Changed();
            return;
        }
        m_target.cardList[k] = dlg.m_strName;
        RefreshEntryList();
    }
    if (!m_target.dialup.Store()
             .SetEntryCredentials(dlg.m_strName, dlg.m_strUserName, dlg.m_strPassword)
             .IsSuccess())
        ShowWriteError();
    Changed();
}

void CCfgDialupEntryPage::OnReset() {
    if (ShowMessage(this, IDS_ENTRIES_RESET_CAPTION, IDS_ENTRIES_RESET_TEXT,
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CardPortAcquired port = CardPortAcquired::Unavailable;
    if (!AcquirePort(port) || !WriteCard(port, 0, nullptr)) return;
    EntryStore& store = m_target.dialup.Store();
    const OperatorDefaults& d = m_target.defaults;
    // One turn: no other process finds the entries empty in between.
    const EntryTurn turn(store);
    const bool reset = turn.Taken() && store.ResetEntries().IsSuccess();
    const bool written = WriteCard(port, 1, &d.apn);
    // Entry 1 is never left empty, also when the card refused its context.
    const bool created =
        turn.Taken() &&
        store.CreateEntry(0, d.apn, d.userName, d.password, SlotDialString(0)).IsSuccess();
    if (written) ReleaseCardPort(m_target.modem, port);
    if (written && (!reset || !created)) ShowWriteError();
    const std::vector<std::string> names = store.ListEntrySlots();
    for (int k = 0; k < kApnSlots; ++k)
        m_target.cardList[k] = k < int(names.size()) ? names[k] : "";
    RefreshEntryList();
    Changed();
}

void CCfgDialupEntryPage::OnDelete() {
    const int k = SelectedRow();
    if (k < 0 || m_target.cardList[k].empty()) return;
    const std::string name = m_target.cardList[k];
    const OperatorDefaults& d = m_target.defaults;
    const bool first = k == 0;
    const QString text =
        first ? ResFormat(IDS_ENTRY1_DELETE_TEXT, NameInMessage(QString::fromStdString(d.apn)))
              : ResFormat(IDS_ENTRY_DELETE_TEXT, NameInMessage(QString::fromStdString(name)));
    if (ShowMessageText(this, first ? IDS_ENTRY1_DELETE_CAPTION : IDS_ENTRY_DELETE_CAPTION, text,
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CardPortAcquired port = CardPortAcquired::Unavailable;
    if (!AcquirePort(port) || !WriteCard(port, k + 1, nullptr)) return;
    EntryStore& store = m_target.dialup.Store();
    const EntryTurn turn(store);  // the delete and entry 1's return in one turn
    bool stored = turn.Taken() && store.DeleteEntry(name).IsSuccess();
    bool written = true;
    if (first) {
        written = WriteCard(port, 1, &d.apn);
        // Entry 1 is never left empty, also when the card refused its context.
        stored = turn.Taken() &&
                 store.CreateEntry(0, d.apn, d.userName, d.password, SlotDialString(0))
                     .IsSuccess() &&
                 stored;
        m_target.cardList[0] = d.apn;
    } else if (stored) {
        m_target.cardList[k].clear();
    }
    if (written) ReleaseCardPort(m_target.modem, port);
    if (written && !stored) ShowWriteError();
    RefreshEntryList();
    Changed();
}

void CCfgDialupEntryPage::OnOK() {
    m_target.dialup.Usage().EntryIndex =
        EntryIndexOfText(m_target.cardList, ui_->currentEntryCombo->currentText().toStdString());
}
