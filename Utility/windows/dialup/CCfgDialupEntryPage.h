#pragma once
// The entry page of the dial-up settings: the ten slots, the current entry, and
// reset, delete, add and edit. Every change is made at once on the card's PDP context, the
// phonebook and the entry store, in that order.
#include <QWidget>
#include <functional>
#include <memory>

#include "dialup/ApnSyncTarget.h"
#include "windows/dialup/CardPortAccess.h"

namespace Ui {
class CCfgDialupEntryPage;
}

class CCfgDialupEntryPage : public QWidget {
    Q_OBJECT
public:
    // target.cardList: the main window's ten names, updated in place. acceptOtherModems: the entry
    // dialog leaves the entry's modem alone.
    CCfgDialupEntryPage(ApnSyncTarget& target, bool acceptOtherModems, QWidget* parent = nullptr);
    ~CCfgDialupEntryPage() override;

    // Called after every change that cannot be taken back (the sheet's Cancel becomes Close).
    std::function<void()> onChanged;

    // The sheet's OK: the combo box's entry becomes the current one.
    void OnOK();

    void RefreshEntryList();
    void OnEdit();
    void OnReset();
    void OnDelete();

private:
    int SelectedRow() const;
    void UpdateRowButtons();
    void Changed();
    // The card's port for a change; false (its message shown, the port released) when it
    // cannot be had.
    bool AcquirePort(CardPortAcquired& port);
    // Writes context n (with apn, or undefines it); false with the port released and the
    // write error shown.
    bool WriteCard(CardPortAcquired port, int context, const std::string* apn);
    void UndoDialogChanges(const std::string& slotName, const class CCfgDialupEntryModifyDlg& dlg);

    ApnSyncTarget& m_target;
    bool m_bAcceptOtherModems;
    std::unique_ptr<Ui::CCfgDialupEntryPage> ui_;
};
