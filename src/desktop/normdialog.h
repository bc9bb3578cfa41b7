#pragma once
// «Проверка по нормам»: the norm rows and limits the results are checked
// against, and the verdicts of the results now shown. A view of the window
// model's norm check, like the main window is of the Form: every change is
// one call of normcheck's functions, and refresh() shows their state.

#include "form/form.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace vindral {

class NormDialog : public QDialog {
    Q_OBJECT
public:
    // `changed` runs after every change the user makes here (the main window
    // mirrors itself, and with it this dialog).
    NormDialog(Form& form, std::function<void()> changed, QWidget* parent = nullptr);

    void refresh();

private:
    void build();
    void changedByUser();

    Form& form_;
    std::function<void()> changed_;
    QCheckBox* on_ = nullptr;
    QLabel* error_ = nullptr;
    QComboBox* temperature_ = nullptr;
    QRadioButton* inZone_ = nullptr;
    QRadioButton* outZone_ = nullptr;
    QLabel* temperatureInfo_ = nullptr;
    QLineEdit* vx_ = nullptr;
    QLabel* vxInfo_ = nullptr;
    QComboBox* noise_ = nullptr;
    std::array<QLineEdit*, 9> levels_{};
    QCheckBox* correction_ = nullptr;
    QLabel* noiseInfo_ = nullptr;
    QTableWidget* verdicts_ = nullptr;
};

} // namespace vindral
