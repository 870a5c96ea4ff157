#pragma once
// The forecast page of the totals sheet (予測): the billing period holding now, its use so far,
// the volume and the charge expected at its end with their band, and the daily budgets. The
// rules and texts are in usage/ForecastPageRules.h.
#include <QWidget>
#include <memory>

#include "usage/ForecastReading.h"

namespace Ui {
class CForecastPage;
}
class CUsageAccount;

class CForecastPage : public QWidget {
    Q_OBJECT
public:
    // Reads the forecast as of now, the running connection included while one is up.
    explicit CForecastPage(CUsageAccount& account, QWidget* parent = nullptr);
    ~CForecastPage() override;

    void Show(const ForecastReading& reading);
    const ForecastReading& Reading() const { return m_reading; }

private:
    ForecastReading m_reading;
    std::unique_ptr<Ui::CForecastPage> ui_;
};
