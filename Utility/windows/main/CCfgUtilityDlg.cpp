#include "windows/main/CCfgUtilityDlg.h"

#include <QMouseEvent>
#include <QTimer>
#include <utility>

#include "windows/rules/IntegerField.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "windows/kit/ControlIds.h"
#include "windows/kit/ResText.h"
#include "ui_CCfgUtilityDlg.h"

namespace {
constexpr int kMinSeconds = 10;
constexpr int kMaxSeconds = 60;
}  // namespace

CCfgUtilityDlg::CCfgUtilityDlg(CUtilityConfig& config, QWidget* parent)
    : QDialog(parent),
      m_nAutoStart(config.AutoStart),
      m_nIconizedStart(config.IconizedStart),
      m_nCardDtctRising(config.CardDtctRising),
      m_nAntDispOneshot(config.AntDispOneshot),
      m_nAntDispOneshotTime(config.AntDispOneshotTime),
      m_config(config),
      ui_(std::make_unique<Ui::CCfgUtilityDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CCfgUtilityDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CCfgUtilityDlg::reject);
    connect(ui_->autoStartCheck, &QCheckBox::clicked, this, [this] { OnAutoStartClicked(); });
    connect(ui_->signalAlwaysRadio, &QRadioButton::clicked, this, [this] { OnAlwaysClicked(); });
    connect(ui_->signalOneClickRadio, &QRadioButton::clicked, this,
            [this] { OnOneClickClicked(); });
    ui_->signalAlwaysRadio->installEventFilter(this);

    ui_->autoStartCheck->setChecked(m_nAutoStart != 0);
    ui_->trayAtStartCheck->setChecked(m_nIconizedStart != 0);
    ui_->bringToFrontCheck->setChecked(m_nCardDtctRising != 0);
    (m_nAntDispOneshot != 0 ? ui_->signalOneClickRadio : ui_->signalAlwaysRadio)->setChecked(true);
    ui_->displayTimerEdit->setText(QString::number(m_nAntDispOneshotTime));
    EnableSeconds(m_nAntDispOneshot != 0);
}

CCfgUtilityDlg::~CCfgUtilityDlg() = default;

int CCfgUtilityDlg::DoModal() {
    return RunModal(*this);
}

bool CCfgUtilityDlg::eventFilter(QObject* watched, QEvent* event) {
    // A release of the left button on the pressed radio button is a click of the mouse; its
    // clicked signal follows within this event. Arrow keys and the space bar click it too,
    // and those must not ask.
    if (watched == ui_->signalAlwaysRadio && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        ui_->signalAlwaysRadio->isDown()) {
        m_bMouseRelease = true;
        QTimer::singleShot(0, this, [this] { m_bMouseRelease = false; });
    }
    return QDialog::eventFilter(watched, event);
}

void CCfgUtilityDlg::EnableSeconds(bool on) {
    ui_->displayTimerLabel->setEnabled(on);
    ui_->displayTimerEdit->setEnabled(on);
    ui_->secondsLabel->setEnabled(on);
}

void CCfgUtilityDlg::OnOneClickClicked() {
    m_nAntDispOneshot = 1;
    EnableSeconds(true);
}

void CCfgUtilityDlg::OnAlwaysClicked() {
    const bool byMouse = std::exchange(m_bMouseRelease, false);
    // Chosen with the keyboard the mode changes without a word; OK takes the buttons' state.
    if (!byMouse || m_nAntDispOneshot == 0 || m_bAsking) return;
    m_nAntDispOneshot = 0;
    m_bAsking = true;
    const int answer = ShowMessage(this, IDS_SIGNAL_ALWAYS_CAPTION, IDS_SIGNAL_ALWAYS_TEXT,
                                   MB_YESNO | MB_ICONQUESTION);
    m_bAsking = false;
    if (answer == IDYES) {
        ui_->signalAlwaysRadio->setChecked(true);
        EnableSeconds(false);
    } else {
        m_nAntDispOneshot = 1;
        ui_->signalOneClickRadio->setFocus();
        ui_->signalOneClickRadio->setChecked(true);
    }
}

void CCfgUtilityDlg::OnAutoStartClicked() {
    if (m_nAutoStart == 0) {
        m_nAutoStart = 1;
        return;
    }
    // Switching it off: packets are not counted while the utility does not run.
    if (ShowMessage(this, IDS_AUTOSTART_OFF_CAPTION, IDS_AUTOSTART_OFF_TEXT,
                    MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_nAutoStart = 0;
    } else {
        ui_->autoStartCheck->setChecked(true);
    }
}

bool CCfgUtilityDlg::ValidateSeconds() {
    int value = 0;
    const QByteArray text = ui_->displayTimerEdit->text().toUtf8();
    switch (CheckIntegerField(std::string_view(text.constData(), text.size()), kMinSeconds,
                              kMaxSeconds, value)) {
        case IntegerFieldCheck::Valid:
            m_nAntDispOneshotTime = value;
            return true;
        case IntegerFieldCheck::NotDigits:
            ShowMessage(this, IDS_DIGITS_ONLY_CAPTION, IDS_DIGITS_ONLY_TEXT, MB_ICONWARNING);
            break;
        case IntegerFieldCheck::OutOfRange:
            ShowMessageText(this, IDS_INT_RANGE_CAPTION,
                            QString::asprintf(ResText(IDS_INT_RANGE_TEXT).toUtf8().constData(),
                                              kMinSeconds, kMaxSeconds),
                            MB_ICONWARNING);
            break;
    }
    ui_->displayTimerEdit->setFocus();
    ui_->displayTimerEdit->selectAll();
    return false;
}

void CCfgUtilityDlg::accept() {
    // Checked also when the always mode leaves the field disabled.
    if (!ValidateSeconds()) return;
    m_nAutoStart = ui_->autoStartCheck->isChecked() ? 1 : 0;
    m_nIconizedStart = ui_->trayAtStartCheck->isChecked() ? 1 : 0;
    m_nCardDtctRising = ui_->bringToFrontCheck->isChecked() ? 1 : 0;
    m_nAntDispOneshot = ui_->signalOneClickRadio->isChecked() ? 1 : 0;
    m_config.AutoStart = m_nAutoStart;
    m_config.IconizedStart = m_nIconizedStart;
    m_config.CardDtctRising = m_nCardDtctRising;
    m_config.AntDispOneshot = m_nAntDispOneshot;
    m_config.AntDispOneshotTime = m_nAntDispOneshotTime;
    QDialog::accept();
}
