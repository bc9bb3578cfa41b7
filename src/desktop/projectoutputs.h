#pragma once
// What a project gives, in the desktop: the room schedule's import with its
// preview, the selection in one go, the project report and the equipment
// list. Its actions go into a menu the window gives (addToMenu).

#include "outputs/batch.h"
#include "outputs/schedule.h"

#include <QDialog>
#include <QGroupBox>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace vindral {

class Form;

namespace project {
class Session;
}

// «Импорт помещений»: the schedule's rows with each row's problem and its
// line, what each column is used for (or that it is not), what each room
// derives from its row and what it keeps of the window's inputs (`base`),
// the rows skipped and the repeated numbers; whether L is the room's or
// each device's, and whether the rows with problems are left out. OK
// imports; it is disabled while a column or a row not left out has a problem.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // `rebuild` gives the rows again for an air-change rate (a building model's
    // spaces without a flow take one from it); with it the dialog asks for the rate.
    using Rebuild = std::function<outputs::Schedule(std::optional<double>)>;
    ImportDialog(const outputs::Schedule& schedule, const QString& file,
                 const Inputs& base = Inputs{}, QWidget* parent = nullptr, Rebuild rebuild = {});
    const outputs::Schedule& schedule() const { return schedule_; }
    QLineEdit* rateBox() const { return rate_; }
    outputs::FlowMeaning flow() const;
    bool skipProblems() const;
    QTableWidget* grid() const { return grid_; }
    QPushButton* importButton() const { return import_; }
    QCheckBox* skipBox() const { return skip_; }
    QLabel* noteLabel() const { return note_; }
    QLabel* findingsLabel() const { return findings_; }

private:
    void update();
    void fillRows();
    void fillRooms();
    void rateChanged();

    outputs::Schedule schedule_;
    Inputs base_;
    Rebuild rebuild_;
    QLineEdit* rate_ = nullptr;
    QString rateError_;
    bool sources_ = false; // a column of where each value came from
    QLabel* findings_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QRadioButton* total_ = nullptr;
    QRadioButton* perDevice_ = nullptr;
    QCheckBox* skip_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* import_ = nullptr;
};

// «Подбор в одно действие»: the type, model, options and scheme for the
// rooms, the limits and the norm check; what the user picked as a choice.
// It starts from `last` (the choice asked for before) where the catalog still
// has its entries, else from the window's device. «Только выбранные
// помещения» is offered with a room selected and ticked with several.
class BatchDialog : public QDialog {
    Q_OBJECT
public:
    BatchDialog(const Form& user, int selectedRooms, QWidget* parent = nullptr,
                const outputs::BatchChoice* last = nullptr);
    ~BatchDialog() override;
    // The choice as entered; false with `error` when a limit is not a number.
    bool choice(outputs::BatchChoice* choice, QString* error) const;
    bool selectedOnly() const;

    QComboBox* typeBox() const { return type_; }
    QComboBox* modelBox() const { return model_; }
    QComboBox* schemeBox() const { return scheme_; }
    QLineEdit* limitEdit(int i) const { return limits_[i]; }
    QComboBox* optionBox(int i) const { return options_[i]; }
    QCheckBox* normsBox() const { return norms_; }
    QCheckBox* selectedBox() const { return selected_; }
    QGroupBox* extractBox() const { return extract_; }
    QComboBox* extractTypeBox() const { return extractType_; }
    QComboBox* extractModelBox() const { return extractModel_; }

private:
    void typeChosen();
    void modelChosen();
    void recall(const outputs::BatchChoice& last);

    const Form& user_;
    QComboBox* type_ = nullptr;
    QComboBox* model_ = nullptr;
    QComboBox* options_[3] = {}; // plenum, jet form, flow regulator
    QLabel* optionLabels_[3] = {};
    QSpinBox* maxCount_ = nullptr; // 0: each room keeps its count
    QComboBox* rule_ = nullptr;
    QComboBox* scheme_ = nullptr;
    QLineEdit* limits_[3] = {}; // ΔP, Vx, Lp(A)
    QCheckBox* norms_ = nullptr;
    QCheckBox* selected_ = nullptr;
    QGroupBox* extract_ = nullptr; // ticked: the extract groups get their own model
    QComboBox* extractType_ = nullptr;
    QComboBox* extractModel_ = nullptr;
};

// The actions: they work on the window's project and say what happened in
// message boxes of the window's own dialogs.
class ProjectOutputs : public QObject {
    Q_OBJECT
public:
    // `selectedRooms` gives the rooms selected in the project panel.
    ProjectOutputs(QWidget* window, Form& form, project::Session& session,
                   std::function<std::vector<int>()> selectedRooms = {});
    void addToMenu(QMenu* menu);
    // The actions as the context menu of `widget` (the project panel) until
    // the window's menu bar takes them.
    void attachContextMenu(QWidget* widget);

public slots:
    void importRooms();
    void importFile(const QString& path); // with the preview
    void selectInOneGo();
    void projectReport();
    void equipmentList();
    // The print preview of the project report and of the equipment list.
    void printProjectReport();
    void printEquipmentList();

private:
    QWidget* window_;
    Form& form_;
    project::Session& session_;
    std::function<std::vector<int>()> selectedRooms_;
    // The choice asked for last in this session, for a project that keeps none.
    std::optional<outputs::BatchChoice> lastChoice_;
};

} // namespace vindral
