/*
 * Shows one quantity of a chart and turns mouse and key input into signals about its sizes.
 * Drawing and hit testing are left to charts::paint and charts::sizeAt, which get the same chart,
 * quantity and widget size, so that a click is resolved against what was drawn. Clicks and arrow
 * keys go through setHighlighted, which repaints on a change, and then report the index.
 */
#include "chartview.h"

#include "colours.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

namespace vindral {

ChartView::ChartView(charts::Quantity quantity, QWidget* parent)
    : QWidget(parent), quantity_(quantity)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

// Keeps the pointer without copying or owning the chart, so the chart must stay valid until
// another call replaces it. Null is allowed and leaves a blank view.
void ChartView::setChart(const charts::Chart* chart)
{
    chart_ = chart;
    // An index kept from a longer chart could point past the new one: 5 is dropped when the new
    // chart has 4 sizes.
    if (chart_ && highlighted_ >= int(chart_->sizes.size()))
        highlighted_ = -1;
    if (chart_)
        setAccessibleName(charts::axisTitle(*chart_, quantity_));
    update();
}

void ChartView::setHighlighted(int size)
{
    if (size == highlighted_)
        return;
    highlighted_ = size;
    update();
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const charts::Style look = colours::chartStyle(palette());
    if (!chart_ || chart_->refusal || !chart_->has(quantity_)) {
        p.fillRect(rect(), look.base);
        return;
    }
    charts::paint(p, size(), *chart_, quantity_, look, highlighted_);
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(1, 1, -1, -1);
        o.backgroundColor = look.base;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

void ChartView::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    if (!chart_ || e->button() != Qt::LeftButton)
        return;
    if (const auto k = charts::sizeAt(*chart_, quantity_, size(), e->position())) {
        setHighlighted(*k);
        emit sizePicked(*k);
    }
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!chart_ || e->button() != Qt::LeftButton)
        return;
    if (const auto k = charts::sizeAt(*chart_, quantity_, size(), e->position()))
        emit sizeChosen(*k);
}

void ChartView::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    const int n = chart_ ? int(chart_->sizes.size()) : 0;
    // Leaving here for an empty chart also keeps the modulo below from dividing by zero.
    if (n == 0)
        return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        // Steps wrap around: with 3 sizes, 2 goes on to 0. With none highlighted, Down starts at 0
        // and Up at 2.
        setHighlighted(highlighted_ < 0 ? 0 : (highlighted_ + 1) % n);
        emit sizePicked(highlighted_);
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        setHighlighted(highlighted_ <= 0 ? n - 1 : highlighted_ - 1);
        emit sizePicked(highlighted_);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (highlighted_ >= 0) {
            emit sizeChosen(highlighted_);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

bool ChartView::event(QEvent* e)
{
    // Ctrl+C is the view's own while it has the focus.
    if (e->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
        // Accepting makes Qt deliver the keys as an ordinary key press instead of firing a
        // shortcut; keyPressEvent then emits copyRequested.
        e->accept();
        return true;
    }
    // The size under the pointer and its value there.
    if (e->type() == QEvent::ToolTip && chart_) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (const auto k = charts::sizeAt(*chart_, quantity_, size(), help->pos()))
            QToolTip::showText(help->globalPos(), chart_->sizes[size_t(*k)].name, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

} // namespace vindral
