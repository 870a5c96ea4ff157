#include "windows/usage/CForecastPage.h"

#include "ui_CForecastPage.h"
#include "usage/CUsageAccount.h"
#include "usage/ForecastPageRules.h"

CForecastPage::CForecastPage(CUsageAccount& account, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::CForecastPage>()) {
    ui_->setupUi(this);
    const bool running = account.Connection().state == ConnectionState::Up;
    Show(ReadPeriodForecast(account, platform::LocalNow(), running));
}

CForecastPage::~CForecastPage() = default;

void CForecastPage::Show(const ForecastReading& reading) {
    m_reading = reading;
    const ForecastPageTexts t = ForecastPageTextsOf(reading);
    const auto set = [](QLabel* label, const std::string& text) {
        label->setText(QString::fromStdString(text));
    };
    set(ui_->period, t.period);
    set(ui_->daysLeft, t.daysLeft);
    set(ui_->used, t.used);
    set(ui_->forecast, t.forecast);
    set(ui_->band, t.band);
    set(ui_->charge, t.charge);
    set(ui_->chargeBand, t.chargeBand);
    set(ui_->noticeBudget, t.noticeBudget);
    set(ui_->capBudget, t.capBudget);
    set(ui_->noticeAt, t.noticeAt);
    set(ui_->note, t.note);
}
