#pragma once
// Asks for the PUK and a new PIN, typed twice; the caller sends them.
#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class CAuthPukDlg;
}

class CAuthPukDlg : public QDialog {
    Q_OBJECT
public:
    // remaining: the PUK attempts the card still allows.
    explicit CAuthPukDlg(int remaining, QWidget* parent = nullptr);
    ~CAuthPukDlg() override;

    // IDOK with m_strPuk and m_strNewPin of the right form and the new PIN confirmed, or
    // IDCANCEL.
    int DoModal();

    int m_nRemaining;
    std::string m_strConfirmPin;
    std::string m_strPuk;
    std::string m_strNewPin;

protected:
    void accept() override;

private:
    void UpdateData(bool save);

    std::unique_ptr<Ui::CAuthPukDlg> ui_;
};
