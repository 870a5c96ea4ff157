#pragma once
// Asks for the PIN; the caller sends it to the card.
#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class CAuthPinDlg;
}

class CAuthPinDlg : public QDialog {
    Q_OBJECT
public:
    // remaining: the PIN attempts the card still allows.
    explicit CAuthPinDlg(int remaining, QWidget* parent = nullptr);
    ~CAuthPinDlg() override;

    // IDOK with a PIN of the right form in m_strPin, or IDCANCEL.
    int DoModal();

    int m_nRemaining;
    std::string m_strPin;

protected:
    void accept() override;

private:
    void UpdateData(bool save);

    std::unique_ptr<Ui::CAuthPinDlg> ui_;
};
