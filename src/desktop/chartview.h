#pragma once
// One selection chart in a widget: painted with the palette's colours,
// reachable with Tab; a click on a curve (or the arrow keys) picks its size,
// a double click (or Enter) chooses it.

#include "charts/draw.h"

#include <QWidget>

namespace vindral {

class ChartView : public QWidget {
    Q_OBJECT
public:
    ChartView(charts::Quantity quantity, QWidget* parent = nullptr);

    void setChart(const charts::Chart* chart);
    charts::Quantity quantity() const { return quantity_; }
    // The size drawn over the others (an index into the chart's sizes), -1 for none.
    int highlighted() const { return highlighted_; }
    void setHighlighted(int size);
    QSize sizeHint() const override { return {460, 300}; }
    QSize minimumSizeHint() const override { return {260, 180}; }

signals:
    void sizePicked(int size);
    void sizeChosen(int size);
    void copyRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    charts::Quantity quantity_;
    const charts::Chart* chart_ = nullptr;
    int highlighted_ = -1;
};

} // namespace vindral
