#pragma once
// The card's APNs row by row: the user changes (gives user name and password)
// or deletes every row the utility does not have before OK copies them to the utility.
#include <QDialog>
#include <memory>

#include "dialup/ApnRows.h"
#include "dialup/ApnSyncTarget.h"

namespace Ui {
class CSyncApnListDlg;
}

// The dialog's result when OK could not write everything (the message was shown): neither an
// agreement nor the user giving up.
inline constexpr int kSyncListWriteFailed = 3;

class CSyncApnListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSyncApnListDlg(ApnSyncTarget& target, QWidget* parent = nullptr);
    ~CSyncApnListDlg() override;

    // IDOK, IDCANCEL or kSyncListWriteFailed.
    int DoModal();
    void OnInitDialog();

    const ApnRows& Rows() const { return m_rows; }

protected:
    void accept() override;

private:
    void RefillList();
    int SelectedRow() const;
    void UpdateRowButtons();
    void OnDelete();
    void OnChange();
    // The utility's side (steps without the card); false if a write failed.
    bool WriteEntries();
    // The card's side for changed rows; false if a write failed (the message was shown).
    bool WriteChangedContexts();

    ApnSyncTarget& m_target;
    ApnRows m_rows{};
    std::unique_ptr<Ui::CSyncApnListDlg> ui_;
};
