/*
 * Shows a one-column table as a plain list of lines, without headers, grid or editing.
 * LineDelegate paints the lines from a cache of laid-out texts. Row height and column width are
 * not measured from the contents: fitFont works them out from the font, the viewport and the
 * greatest line length passed to fitLineLength, and runs again when one of these changes.
 */
#include "journalview.h"

#include <QApplication>
#include <QCache>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace vindral {

namespace {

// Draws a line with its shaped text kept: a repaint of the lines in sight
// then costs no text layout, however often the list changes.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // The text is taken out before the style draws the item, so the style paints only the
        // background and selection, and the text is not drawn twice.
        const QString text = o.text;
        o.text.clear();
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);

        // A kept layout fits only the font it was prepared with, so another font empties the
        // cache.
        if (cacheFont_ != o.font) {
            cache_.clear();
            cacheFont_ = o.font;
        }
        const QString key = text;
        QStaticText* shaped = cache_.object(key);
        if (!shaped) {
            shaped = new QStaticText(text);
            shaped->setTextFormat(Qt::PlainText);
            shaped->setPerformanceHint(QStaticText::AggressiveCaching);
            shaped->prepare(QTransform(), o.font);
            // The cache owns the layout from here on. Each entry costs 1 of the 400, so the new
            // one is never too big to be kept and the pointer stays valid for the drawing below.
            cache_.insert(key, shaped);
        }
        const QPalette::ColorGroup group =
            o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setFont(o.font);
        painter->setPen(o.palette.color(
            group, o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = o.rect.adjusted(4, 0, 0, 0);
        const qreal top = r.top() + (r.height() - shaped->size().height()) / 2;
        painter->drawStaticText(QPointF(r.left(), top), *shaped);
        painter->restore();
    }

private:
    // Mutable because paint() is const but fills the cache.
    mutable QCache<QString, QStaticText> cache_{400};
    mutable QFont cacheFont_;
};

} // namespace

JournalView::JournalView(QWidget* parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setCornerButtonEnabled(false);
    setItemDelegate(new LineDelegate(this));
    fitFont();
}

void JournalView::fitLineLength(int characters)
{
    // The length only grows: shorter lines later on neither narrow the column nor cost a new fit.
    if (characters <= characters_)
        return;
    characters_ = characters;
    fitFont();
}

void JournalView::fitFont()
{
    const QFontMetrics fm(font());
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fm.height() + 2);
    // The width is estimated with zeros: 100 characters of 7 pixels give 708. Of the extra 8, the
    // delegate uses 4 as its left margin.
    const int line = fm.horizontalAdvance(QString(characters_, QLatin1Char('0'))) + 8;
    const int width = std::max(line, viewport()->width());
    // The constructor calls this before a model is set, hence the test. The default size set below
    // serves a column that appears later.
    if (model() && model()->columnCount() > 0 && columnWidth(0) != width)
        setColumnWidth(0, width);
    horizontalHeader()->setDefaultSectionSize(width);
}

void JournalView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitFont();
    QTableView::changeEvent(event);
}

void JournalView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitFont();
}

} // namespace vindral
