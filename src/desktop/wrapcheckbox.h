#pragma once
// A check box whose caption wraps onto further lines when the control is
// too narrow for one line.

#include <QCheckBox>

namespace vindral {

class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrapCheckBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace vindral
