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

    // Where a text item of the plot is painted: its top-left corner at the
    // item's position, a little off the line it labels, moved inside the box
    // where it would stick out (and cut short with "…" where the box is
    // narrower than the text). Empty for an item that is not a text.
    QRectF textRect(const airdist::PlotItem& item) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<airdist::Plot> plot_;
};

} // namespace vindral
