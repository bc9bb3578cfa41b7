#pragma once
// The octave chart of the acoustic levels in the window: the nine levels
// "Расчет акустики" shows as bars, with the norm check's limit curve while
// the check is on; a room's total with a curve per group, a legend and its
// note. Hidden while no levels are shown.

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

    // A single run's 360 × 200; a room's chart that much higher as its
    // legend and note need at the width.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<OctaveChart> chart_;
};

} // namespace vindral
