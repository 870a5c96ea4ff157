#pragma once
// The PIN changed: the current PIN and the new one twice. The dialog talks to the
// card itself and shows how many attempts the card still allows.
#include <QDialog>
#include <memory>
#include <string>

namespace cardlink {
class CCardModem;
}
namespace Ui {
class CCfgPinChangeDlg;
}

class CCfgPinChangeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCfgPinChangeDlg(cardlink::CCardModem& modem, QWidget* parent = nullptr);
    ~CCfgPinChangeDlg() override;

    // IDOK when the card took the new PIN (m_bChanged 1) or the PIN ended up blocked
    // (m_bChanged 0); IDCANCEL when the user cancelled or the card failed (the communication
    // error was shown; a failed first read opens no window).
    int DoModal();
    // Reads the attempts left into 1029 (DoModal does it first, OK again after a wrong PIN);
    // false after the communication error.
    bool InitFromCard();

    cardlink::CCardModem* m_pModem;
    int m_nRetries = 0;
    std::string m_strCurrentPin;
    std::string m_strNewPin;
    std::string m_strConfirmPin;
    int m_bChanged = 0;

protected:
    void accept() override;

private:
    void UpdateData(bool save);
    void AskAgain();

    std::unique_ptr<Ui::CCfgPinChangeDlg> ui_;
};
