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
    ApplyControlIds(this);
    connect(ui_->id1, &QPushButton::clicked, this, &CCfgUtilityDlg::accept);
    connect(ui_->id2, &QPushButton::clicked, this, &CCfgUtilityDlg::reject);
    connect(ui_->id1000, &QCheckBox::clicked, this, [this] { OnAutoStartClicked(); });
    connect(ui_->id1022, &QRadioButton::clicked, this, [this] { OnAlwaysClicked(); });
    connect(ui_->id1023, &QRadioButton::clicked, this, [this] { OnOneClickClicked(); });
    ui_->id1022->installEventFilter(this);

    ui_->id1000->setChecked(m_nAutoStart != 0);
    ui_->id1001->setChecked(m_nIconizedStart != 0);
    ui_->id1002->setChecked(m_nCardDtctRising != 0);
    (m_nAntDispOneshot != 0 ? ui_->id1023 : ui_->id1022)->setChecked(true);
    ui_->id1004->setText(QString::number(m_nAntDispOneshotTime));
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
    if (watched == ui_->id1022 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && ui_->id1022->isDown()) {
        m_bMouseRelease = true;
        QTimer::singleShot(0, this, [this] { m_bMouseRelease = false; });
    }
    return QDialog::eventFilter(watched, event);
}

void CCfgUtilityDlg::EnableSeconds(bool on) {
    ui_->id1003->setEnabled(on);
    ui_->id1004->setEnabled(on);
    ui_->id1036->setEnabled(on);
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
        ui_->id1022->setChecked(true);
        EnableSeconds(false);
    } else {
        m_nAntDispOneshot = 1;
        ui_->id1023->setFocus();
        ui_->id1023->setChecked(true);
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
        ui_->id1000->setChecked(true);
    }
}

bool CCfgUtilityDlg::ValidateSeconds() {
    int value = 0;
    const QByteArray text = ui_->id1004->text().toUtf8();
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
    ui_->id1004->setFocus();
    ui_->id1004->selectAll();
    return false;
}

void CCfgUtilityDlg::accept() {
    // Checked also when the always mode leaves the field disabled.
    if (!ValidateSeconds()) return;
    m_nAutoStart = ui_->id1000->isChecked() ? 1 : 0;
    m_nIconizedStart = ui_->id1001->isChecked() ? 1 : 0;
    m_nCardDtctRising = ui_->id1002->isChecked() ? 1 : 0;
    m_nAntDispOneshot = ui_->id1023->isChecked() ? 1 : 0;
    m_config.AutoStart = m_nAutoStart;
    m_config.IconizedStart = m_nIconizedStart;
    m_config.CardDtctRising = m_nCardDtctRising;
    m_config.AntDispOneshot = m_nAntDispOneshot;
    m_config.AntDispOneshotTime = m_nAntDispOneshotTime;
    QDialog::accept();
}
