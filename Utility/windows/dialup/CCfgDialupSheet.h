#pragma once
// The dial-up settings (caption string 140): the entry page and the charge plan page, with OK
// and Cancel. Once the entry page changed something, Cancel reads Close: nothing can be taken
// back.
#include <QDialog>

#include "dialup/ApnSyncTarget.h"

class CCfgDialupEntryPage;
class CCfgDialupCountPage;
class QPushButton;
class QTabWidget;
struct ChargeSettings;

class CCfgDialupSheet : public QDialog {
    Q_OBJECT
public:
    // target: the card, the dial-up manager and the main window's names; charge: the dial-up
    // manager's charge settings, stored into on OK.
    CCfgDialupSheet(ApnSyncTarget& target, ChargeSettings& charge, bool acceptOtherModems,
                    QWidget* parent = nullptr);
    ~CCfgDialupSheet() override;

    // IDOK or IDCANCEL.
    int DoModal();

    CCfgDialupEntryPage& EntryPage() { return *m_entryPage; }
    CCfgDialupCountPage& CountPage() { return *m_countPage; }
    void CancelToClose();

protected:
    void accept() override;

private:
    void OnPageChanging(int index);

    QTabWidget* m_pages = nullptr;
    CCfgDialupEntryPage* m_entryPage = nullptr;
    CCfgDialupCountPage* m_countPage = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    int m_nActivePage = 0;
    bool m_bRevertingPage = false;
};
