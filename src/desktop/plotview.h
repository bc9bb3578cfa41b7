#pragma once
// The picture box of the jet trajectory: draws the form's plot, its user
// coordinates scaled to the widget (origin top-left, y downward).

#include "form/form.h"

#include <QWidget>

#include <optional>

namespace vindral {

class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget* parent = nullptr);

    void setPlot(const std::optional<Plot>& plot);
    const std::optional<Plot>& plot() const { return plot_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Plot> plot_;
};

} // namespace vindral
