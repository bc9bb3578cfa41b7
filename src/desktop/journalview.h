#pragma once
// The journal's list: one line of monospaced text a row, all rows as high,
// the column as wide as the longest line. A table view keeps its row
// positions without laying out each row, so adding, deleting or bringing
// back lines costs the same at any length of the journal.

#include <QTableView>

namespace vindral {

class JournalView : public QTableView {
    Q_OBJECT
public:
    explicit JournalView(QWidget* parent = nullptr);

    // Widens the column to a line of `characters` characters when it is
    // narrower; it never narrows while the window lives.
    void fitLineLength(int characters);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitFont();
    int characters_ = 0;
};

} // namespace vindral
