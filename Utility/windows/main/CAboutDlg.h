#pragma once
// The version information: the product, the utility's version and the maker's
// notice. The version is the project's version of this build.
#include <QDialog>
#include <memory>

namespace Ui {
class CAboutDlg;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    int DoModal();

private:
    std::unique_ptr<Ui::CAboutDlg> ui_;
};
