#pragma once
// The octave chart of the acoustic levels in the window: the nine levels
// "Расчет акустики" shows as bars, with the norm check's limit curve while
// the check is on. Hidden while no levels are shown.

#include "report/document.h"

#include <QWidget>

#include <optional>

namespace vindral {

class OctaveChartView : public QWidget {
    Q_OBJECT
public:
    explicit OctaveChartView(QWidget* parent = nullptr);

    void setChart(const std::optional<OctaveChart>& chart);
    const std::optional<OctaveChart>& chart() const { return chart_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<OctaveChart> chart_;
};

} // namespace vindral
