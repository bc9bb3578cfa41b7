#pragma once
// The main window without a screen: every control's state, the window's
// module variables and the event entry points that the desktop view, the
// scenario runner and the tests all call.

#include "airdist/supply.h"
#include "catalog/catalog.h"
#include "form/controls.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vindral {

// Side effects that leave the window.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box with an OK button; returns when answered.
    virtual void message(const QString& title, const QString& text) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address in the default browser; failures are silent.
    virtual void open(const QString& address) = 0;
};

// "jpg/<fileName>" when it names a file in the program's picture folder.
// Picture names come from the catalog: a name with a folder or ".." in it
// is treated as missing.
std::optional<QString> pictureFile(const QString& programDir, const QString& fileName);

// Only web pages are handed to the shell.
bool isWebAddress(const QString& address);

struct EventResult {
    bool ok = true;
    QString error; // why the event could not be delivered (unknown control, ...)
    static EventResult fail(const QString& e) { return {false, e}; }
};

// A jet-form, plenum and flow-regulator choice as the calculations see it:
// an option group counts only while its frame is shown.
struct EffectiveSelection {
    int jetForm = 1;    // 1..4, position 1 while Frm_RegForm is hidden
    int rawJetForm = 1; // the selected jet-form option, frame or not
    int box = 0;        // 0 = no box frame shown, 1 = "Нет", 2 = КСД, 3 = КСР
    int flowReg = 0;    // 0 = no flow-regulator frame shown, else 1..5
    bool jetFormShown = false;
};

using SizeEntry = airdist::Entry; // list, width × height or length

// One drawn item of the jet trajectory, in the drawing's user coordinates.
struct PlotItem {
    enum class Kind { Line, Text } kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::optional<std::array<int, 3>> color;
    int width = 1;
    bool dotted = false;
    QString text;
};
struct Plot {
    double width = 0, height = 0;
    std::vector<PlotItem> items;
};

class Form {
public:
    Form(QString programDir, Dialogs& dialogs, Shell& shell);
    ~Form();

    // The window's load event. False when start-up failed; `error` then holds
    // the message the user is shown before the program ends.
    bool startup(QString* error);

    // Event entry points.
    EventResult click(const QString& name);
    EventResult choose(const QString& name, const QString& entry);
    EventResult type(const QString& name, const QString& text);
    EventResult select(const QString& name, int index);

    // State.
    const std::vector<Control>& controls() const { return controls_; }
    const Control& control(const QString& name) const;
    bool hasControl(const QString& name) const { return index_.contains(name); }
    int windowHeight() const { return windowHeight_; }
    QString caption() const;
    const Catalog& catalog() const { return catalog_; }
    QString programDir() const { return programDir_; }
    const std::optional<Plot>& plot() const { return plot_; }

    // Module variables.
    int ModelIndex = 0;
    int SizeIndex = 0;
    int ModelCount = 0;
    float SchemesOffered = 0;
    QString LinkAddress;
    float Pi = 0;
    float Ish_a = 0, Ish_b = 0, Ish_h = 0, Ish_h0 = 0, Ish_hoz = 0, Ish_L0 = 0, Ish_Toz = 0,
          Ish_dt0 = 0;
    float JetX = 0, Xotr = 0;
    QString ResultNote;
    QString ReportSize, ReportBox, ReportJetForm, ReportFlowReg, ReportScheme, ReportSchemePicture;
    int LastRowAcoustic = 0;
    int JournalCleared = 0;
    int CommaCount = 0;

    // Selection rules the calculations read.
    EffectiveSelection effectiveSelection() const;
    SizeEntry sizeEntry() const;
    // The selected scheme letter ("А" … "Ж", Cyrillic), "" when none is selected.
    QString selectedScheme() const;

    // Journal operations.
    void appendJournal(const QString& line);
    QStringList journal() const;

    // Result resets and panels.
    void ResetResult();
    void ResetResultAk();
    void SkrTemp();
    void IshShA();
    void IshShB();
    void IshShV();
    void IshShG();
    void IshShD();
    void IshShJ();
    void SkrVbrShm();

private:
    Control& ctl(const QString& name);
    void show(const QString& name, bool visible);
    void setText(const QString& name, const QString& text);
    void setCaption(const QString& name, const QString& caption);
    void setTooltip(const QString& name, const QString& tip);
    void setGroup(const QString& box, bool visible);
    void panel(int scheme); // 0..5 = А..Ж
    void loadPicture(const QString& control, const QString& fileName);
    // Selecting an option or (un)ticking a check box from code runs its
    // handler when the state changes, as a user's click would.
    void selectOption(const QString& name);
    void setChecked(const QString& name, bool checked);
    void uncheckOption(const QString& name);
    void markOption(const QString& name); // no handler
    void chooseEntry(const QString& combo, int index);
    void message(const QString& title, const QString& text);
    void runClickHandler(const QString& name);

    // Handlers.
    void layoutRule();
    void openSite(const QString& address);
    void schemeChosen(const QString& option);
    void isothermalClicked();
    void typeChosen();
    void modelChosen();
    void sizeChosen();
    void plenumClicked(int which);
    void jetFormClicked(int position);
    void flowRegClicked();
    void typedSizeChanged();
    void journalDelete();
    void journalClear();
    void runAirCalculation();

    // Selection rules.
    void plenumFlowRule(int row, int model);
    void jetFormCaptionRule(int row, int model);
    void schemeRule(int position, int row, int model, bool showAnyPanel);
    void setFlowRegCaptions(int row, int model);
    void showFlowRegPositions(int row, int model);
    void fillSizeList();

    void closingStage();

    QString programDir_;
    Dialogs& dialogs_;
    Shell& shell_;
    Catalog catalog_;
    std::vector<Control> controls_;
    QHash<QString, int> index_;
    int windowHeight_ = 0;
    bool modelIsChosen_ = false;
    std::optional<Plot> plot_;
    QHash<QString, std::function<void()>> clickHandlers_;
    QHash<QString, std::function<void()>> changeHandlers_;
};

} // namespace vindral
