#pragma once
// Asks how the card's PDP contexts and the utility's entries are to be made to agree, and does
// it: initialise both, copy the utility's entries to the card, or take the
// card's APNs over through the list dialog.
#include <QDialog>
#include <memory>

#include "dialup/ApnSyncTarget.h"
#include "windows/dialup/CardPortAccess.h"

namespace Ui {
class CSyncApnDlg;
}

class CSyncApnDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSyncApnDlg(ApnSyncTarget& target, QWidget* parent = nullptr);
    ~CSyncApnDlg() override;

    // IDOK once the two sides agree; IDCANCEL when the user gave up. A synchronisation that
    // failed (its message shown) keeps the dialog open, so OK always means agreement.
    int DoModal();

    // Both sides to the factory state: one entry (slot 0) and one context (1).
    // The card port (its open result in port) with every context cleared; false, with its
    // message shown and the port released, when that fails.
    bool OpenAndClearCard(CardPortAcquired& port);
    bool Initialise();
    // The utility's named slots to the card's contexts, in slot order.
    bool CopyToCard();

    int m_nMethod = 0;

protected:
    void accept() override;
    void reject() override;

private:
    ApnSyncTarget& m_target;
    std::unique_ptr<Ui::CSyncApnDlg> ui_;
};
