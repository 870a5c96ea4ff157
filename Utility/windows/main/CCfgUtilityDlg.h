#pragma once
// The utility settings: start with the system, start in the tray, come to the
// front when the card is inserted, and the signal display's mode with its seconds. The values
// go into the application's record only on OK; the caller applies and saves them.
#include <QDialog>
#include <memory>

#include "common/UtilityConfig.h"

namespace Ui {
class CCfgUtilityDlg;
}

class CCfgUtilityDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCfgUtilityDlg(CUtilityConfig& config, QWidget* parent = nullptr);
    ~CCfgUtilityDlg() override;

    // IDOK once the values are in the record, or IDCANCEL (the record unchanged).
    int DoModal();

    // The copies of the record's first five values.
    int m_nAutoStart;
    int m_nIconizedStart;
    int m_nCardDtctRising;
    int m_nAntDispOneshot;  // 0: always (1022), 1: one click (1023)
    int m_nAntDispOneshotTime;

protected:
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAutoStartClicked();
    void OnAlwaysClicked();
    void OnOneClickClicked();
    void EnableSeconds(bool on);
    bool ValidateSeconds();

    CUtilityConfig& m_config;
    std::unique_ptr<Ui::CCfgUtilityDlg> ui_;
    bool m_bAsking = false;
    // The click on 1022 that is being handled came from the mouse.
    bool m_bMouseRelease = false;
};
