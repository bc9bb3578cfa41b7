/*
 * Stores a file picture, a default picture and a text, and leaves the choice among them to
 * paintEvent. The setters only record their value and request a repaint.
 */
#include "pictureview.h"

#include <QPainter>

namespace vindral {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::setPictureFile(const QString& path)
{
    if (path == file_)
        return;
    file_ = path;
    pixmap_ = path.isEmpty() ? QPixmap() : QPixmap(path);
    update();
}

void PictureView::setDefaultPicture(const QPixmap& pixmap)
{
    default_ = pixmap;
    update();
}

void PictureView::setFallbackText(const QString& text)
{
    if (text == fallback_)
        return;
    fallback_ = text;
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A file that failed to load leaves pixmap_ null, so it falls through just like an empty path.
    const QPixmap& shown = pixmap_.isNull() ? default_ : pixmap_;
    if (!shown.isNull()) {
        // Drawn pictures match their control; files are fitted into it.
        QSizeF size = shown.deviceIndependentSize();
        // A 200x100 picture in a 300x300 widget becomes 300x150, and centring puts its top at y =
        // 75.
        size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), size);
        target.moveCenter(QRectF(rect()).center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target, shown, QRectF(shown.rect()));
        return;
    }
    if (fallback_.isEmpty())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    // The half-pixel inset keeps the one-pixel pen inside the widget.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    QFont f = font();
    f.setBold(true);
    // A height of 90 gives 60-pixel text; a height of 15 would give 10 and is raised to 12.
    f.setPixelSize(std::max(12, height() * 2 / 3));
    p.setFont(f);
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(rect(), Qt::AlignCenter, fallback_);
}

} // namespace vindral
