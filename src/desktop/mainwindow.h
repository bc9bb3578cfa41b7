#pragma once
// The desktop window: a view of the Form. Every widget carries the name of
// its control; a user event becomes one call of the Form's entry points, and
// afterwards the whole Form is copied into the widgets.

#include "form/form.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}

class QLabel;
class QToolButton;

namespace vindral {

class NormDialog;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(Form& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Copies every control's state and the window's caption and height from
    // the Form into the widgets, with their signals blocked.
    void mirror();

    // Places the window in the middle of its screen.
    void centreOnScreen();

    // The title is `prefix` — the window's caption (the prefix may hold the
    // modified mark "[*]").
    void setTitlePrefix(const QString& prefix) { titlePrefix_ = prefix; }
    // Asked before the window closes instead of the journal's own question;
    // false keeps the window open.
    void setCloseCheck(std::function<bool()> check) { closeCheck_ = std::move(check); }

    Form& form() { return form_; }
    // The widget of a control, nullptr for an unknown name.
    QWidget* controlWidget(const QString& name) const { return widgets_.value(name); }

    // The norm check: its button, its dialog (nullptr until first opened) and
    // the mark beside a result box or level label (nullptr for other names).
    QToolButton* normButton() const { return normButton_; }
    NormDialog* normDialog() const { return normDialog_; }
    QLabel* normMark(const QString& control) const { return marks_.value(control); }
    void openNormDialog();

    // Layout units (1/1440 inch) to pixels at 96 dpi.
    static int pixels(int units);
    // Height of the window's inner area for a window height of the Form. The
    // Form's heights are those of the whole window, title bar and borders
    // included, as the layout was designed; the inner area is what Qt sizes.
    static int innerHeight(int windowHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing with journal rows not yet saved asks first (journal::confirmClose).
    void closeEvent(QCloseEvent* event) override;

private:
    void bindEvents();
    // The journal list's context menu and keys: copy, save as text or CSV.
    void addJournalActions();
    // Click of Cmd_Podbor: the size table dialog.
    void openSizeTable();
    void applyFonts();
    void deliver(const EventResult& result);
    void mirrorControl(const Control& c, QWidget* w);
    void addNormCheck();
    void mirrorNormMarks();

    Form& form_;
    std::unique_ptr<Ui::MainWindow> ui_;
    QHash<QString, QWidget*> widgets_;
    QHash<QObject*, QString> links_;
    QToolButton* normButton_ = nullptr;
    NormDialog* normDialog_ = nullptr; // a child of the window
    QHash<QString, QLabel*> marks_;
    QString titlePrefix_;
    std::function<bool()> closeCheck_;
};

} // namespace vindral
