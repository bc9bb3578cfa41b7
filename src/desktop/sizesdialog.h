#pragma once
// "Подбор типоразмера": the size table of the chosen model in a dialog. The
// table is calculated by sizes::calculate on a copy of the window; the dialog
// only shows it, reads the range and the limits, and chooses a row's size in
// the window through the Form's entry points.

#include "sizes/sizes.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vindral {

class SizesDialog : public QDialog {
    Q_OBJECT
public:
    SizesDialog(Form& form, QWidget* parent = nullptr);

    const sizes::Table& table() const { return table_; }

    // Calculates the table for the typed range (the list of a list model).
    void recalculate();
    // Chooses the size of the current row in the window and closes.
    void chooseCurrent();
    // The selected rows in their shown order under the shown column titles,
    // tab-separated (what Ctrl+C puts on the clipboard).
    QString selectedText() const;
    // Asks for a file and writes the table to it as CSV, rows as sorted.
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The table row shown in a grid row, -1 for none.
    int tableRow(int gridRow) const;
    int gridRow(int tableRow) const;
    void copySelected();
    void remark();
    void fill();
    bool readLimits(sizes::Limits* limits, QString* error) const;
    void showNote(const QString& text, bool problem);

    Form& form_;
    sizes::Request request_;
    sizes::Table table_;
    QGroupBox* range_ = nullptr;
    QLineEdit* rangeEdits_[2][3] = {}; // A (or length), B × from, to, step
    QLineEdit* limitEdits_[3] = {};    // ΔP, Vx, Lp(A)
    QLabel* note_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* choose_ = nullptr;
};

} // namespace vindral
