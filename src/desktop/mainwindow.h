#pragma once
// The desktop window: a view of the Form. Every widget carries the name of
// its control; a user event becomes one call of the Form's entry points, and
// afterwards the whole Form is copied into the widgets.

#include "form/form.h"

#include <QHash>
#include <QWidget>

#include <memory>

namespace Ui {
class MainWindow;
}

namespace vindral {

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

    Form& form() { return form_; }
    // The widget of a control, nullptr for an unknown name.
    QWidget* controlWidget(const QString& name) const { return widgets_.value(name); }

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

    Form& form_;
    std::unique_ptr<Ui::MainWindow> ui_;
    QHash<QString, QWidget*> widgets_;
    QHash<QObject*, QString> links_;
};

} // namespace vindral
