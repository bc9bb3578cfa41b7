/*
 * Draws the indicator and the caption as separate steps, because the style's own check box label
 * stays on one line, and takes clicks over the whole widget to match.
 */
#include "wrapcheckbox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace vindral {

WrapCheckBox::WrapCheckBox(QWidget* parent) : QCheckBox(parent) {}

// The base class asks the style for the clickable area, which need not cover the further lines of
// a wrapped caption.
bool WrapCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString text = opt.text;
    opt.text.clear();

    QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    // Centres the box against all lines: a 16-high indicator in a 60-high widget starts at 22.
    indicator.moveTop((height() - indicator.height()) / 2);
    QStyleOptionButton box = opt;
    box.rect = indicator;
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
    QRect textRect = rect();
    textRect.setLeft(indicator.right() + 1 + spacing);
    p.drawItemText(textRect,
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                   opt.palette, isEnabled(), text, QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = fontMetrics().boundingRect(
            textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace vindral
