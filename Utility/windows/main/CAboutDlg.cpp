#include "windows/main/CAboutDlg.h"

#include "BuildSettings.h"
#include "windows/kit/ModalHook.h"
#include "windows/rules/VersionText.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/ResText.h"
#include "ui_CAboutDlg.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CAboutDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CAboutDlg::accept);
    ui_->icon128->setPixmap(ResIcon(IDR_MAINFRAME).pixmap(48, 48));
    ui_->versionText->setText(ResText(IDS_UTILITY_VERSION_PREFIX) +
                              QString::fromStdString(FormatUtilityVersion(ZR5KA_VERSION_TEXT)));
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::DoModal() {
    return RunModal(*this);
}
