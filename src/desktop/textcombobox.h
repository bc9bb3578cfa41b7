#pragma once
// A combo box that shows a text of its own (the placeholder text), drawn like
// any entry, while no entry is current.

#include <QComboBox>

namespace vindral {

class TextComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TextComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vindral
