#pragma once
// "Подбор типоразмера": the size table of the chosen model in a dialog. The
// table is calculated by sizes::calculate on a copy of the window; the dialog
// only shows it, reads the range and the limits, and chooses a row's size in
// the window through the Form's entry points.

#include "charts/chart.h"
#include "sizes/sizes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QLineEdit;
class QSpinBox;
class QPushButton;
class QTableWidget;

namespace vindral {

class ChartView;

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
    // Asks for a file and writes the table to it as CSV, rows as sorted;
    // on the charts' tab the charts as PNG, SVG or the points as CSV.
    void save();

    // The charts' tab: the charts of the table's sizes over the typed flows.
    const charts::Chart& chart() const { return chart_; }
    void showCharts();
    // Calculates the charts for the typed flow range.
    void replot();
    // The shown chart as a picture (what Ctrl+C puts on the clipboard there).
    QImage chartImage() const;
    ChartView* chartView() const { return chartView_; }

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
    QWidget* makeChartsTab();
    void saveChart();
    void copyChart();
    void pickSize(int size);

    Form& form_;
    sizes::Request request_;
    sizes::Table table_;
    QGroupBox* range_ = nullptr;
    QLineEdit* rangeEdits_[2][3] = {}; // A (or length), B × from, to, step
    QLineEdit* limitEdits_[3] = {};    // ΔP, Vx, Lp(A)
    QSpinBox* maxCount_ = nullptr;     // 0: the window's own count
    QComboBox* rule_ = nullptr;
    QLabel* note_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* choose_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* chartsTab_ = nullptr;
    charts::Chart chart_;
    bool plotted_ = false;
    QLineEdit* flowEdits_[3] = {}; // from, to, count
    QCheckBox* logarithmic_ = nullptr;
    QComboBox* quantity_ = nullptr;
    QLabel* chartNote_ = nullptr;
    ChartView* chartView_ = nullptr;
};

} // namespace vindral
