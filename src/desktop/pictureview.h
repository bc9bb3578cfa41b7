#pragma once
// An image control: shows a picture file scaled into its area, keeping the
// aspect ratio. Without a loadable picture it shows its default picture, or
// else a large fallback text (the scheme letter), or nothing.

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace vindral {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // Shows the file at `path`; "" shows no file. A file is read again only
    // when the path changes.
    void setPictureFile(const QString& path);
    QString pictureFile() const { return file_; }
    // True when a picture file is set and could be read.
    bool hasPicture() const { return !pixmap_.isNull(); }

    // Shown when no picture file is shown (a picture drawn by the program).
    void setDefaultPicture(const QPixmap& pixmap);
    // Drawn large when there is neither a picture file nor a default picture.
    void setFallbackText(const QString& text);
    QString fallbackText() const { return fallback_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString file_;
    QPixmap pixmap_;
    QPixmap default_;
    QString fallback_;
};

} // namespace vindral
