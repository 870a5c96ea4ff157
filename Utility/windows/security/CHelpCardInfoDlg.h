#pragma once
// Shows the USIM's own number and the card's firmware version. The caller reads
// both from the card before the dialog opens; the dialog only shows them.
#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class CHelpCardInfoDlg;
}

class CHelpCardInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHelpCardInfoDlg(QWidget* parent = nullptr);
    ~CHelpCardInfoDlg() override;

    // Shows the two texts as they are set now; IDOK.
    int DoModal();

    std::string m_strPhoneNumber;
    std::string m_strVersion;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CHelpCardInfoDlg> ui_;
};
