/*
 * Paints the combo box by hand, so that the placeholder passes through the same label drawing and
 * text colour as a chosen entry.
 */
#include "textcombobox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace vindral {

TextComboBox::TextComboBox(QWidget* parent) : QComboBox(parent) {}

void TextComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // With no current entry the index is -1.
    if (currentIndex() < 0)
        opt.currentText = placeholderText();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

} // namespace vindral
