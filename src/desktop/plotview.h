#pragma once
// The picture box of the jet trajectory: draws the form's plot, its user
// coordinates scaled to the widget (origin top-left, y downward).

#include "airdist/plot.h"

#include <QWidget>

#include <optional>

namespace vindral {

class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget* parent = nullptr);

    void setPlot(const std::optional<airdist::Plot>& plot);
    const std::optional<airdist::Plot>& plot() const { return plot_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<airdist::Plot> plot_;
};

} // namespace vindral
