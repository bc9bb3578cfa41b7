#pragma once
// The desktop window: a view of the Form. Every widget carries the name of
// its control; a user event becomes one call of the Form's entry points, and
// afterwards the whole Form is copied into the widgets.
//
// The designed controls sit where the layout places them on a content
// widget inside a scroll area, so that a screen smaller than the window
// scrolls the content instead of cutting it off; a taller window gives its
// extra height to the journal. Around it: the menu bar and the status line.

#include "form/form.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}

class QAction;
class QDockWidget;
class QLabel;
class QAbstractItemView;
class QMenu;
class QScrollArea;
class QToolButton;

namespace vindral {

class JournalModel;
class JournalView;
class NormDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Form& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Copies every control's state and the window's caption and height from
    // the Form into the widgets, with their signals blocked.
    void mirror();

    // Gives the window its remembered size and place, or a size that shows
    // the whole layout within the screen, centred on it.
    void placeOnScreen();
    // A size and place within `available` (a screen's free area): the whole
    // layout when it fits, otherwise all the area, the content scrolling.
    void fitInto(const QRect& available);
    // The size that shows the whole layout, or as much of it as `available` holds.
    QSize fittedSize(const QRect& available) const;
    void centreOnScreen() { placeOnScreen(); }

    // The title is `prefix` — the window's caption (the prefix may hold the
    // modified mark "[*]").
    void setTitlePrefix(const QString& prefix) { titlePrefix_ = prefix; }
    // Whether the title shows the modified mark, asked at every mirror():
    // what the window shows can change with any event.
    void setModifiedCheck(std::function<bool()> check) { modifiedCheck_ = std::move(check); }
    // Asked before the window closes instead of the journal's own question;
    // false keeps the window open.
    void setCloseCheck(std::function<bool()> check) { closeCheck_ = std::move(check); }
    // Called after each change of the norm check's choices in its dialog.
    void setNormsChanged(std::function<void()> changed) { normsChanged_ = std::move(changed); }

    Form& form() { return form_; }
    // The widget of a control, nullptr for an unknown name.
    QWidget* controlWidget(const QString& name) const { return widgets_.value(name); }
    // The widget the designed controls sit on, and the scroll area around it.
    QWidget* content() const { return content_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QLabel* statusLine() const { return statusLine_; }
    // The menu actions by their command ("start", "acoustics", "undo", ...).
    QAction* action(const QString& command) const { return actions_.value(command); }
    // The Файл menu. Another part of the program adds its own actions at its
    // top with insertFileActions(); «Выход» stays last.
    QMenu* fileMenu() const { return fileMenu_; }
    void insertFileActions(const QList<QAction*>& actions);

    // The norm check: its button, its dialog (nullptr until first opened) and
    // the mark beside a result box or level label (nullptr for other names).
    QToolButton* normButton() const { return normButton_; }
    NormDialog* normDialog() const { return normDialog_; }
    QLabel* normMark(const QString& control) const { return marks_.value(control); }
    void openNormDialog();
    void openAbout();
    // What «О программе» says: versions, the catalog and the norm file in use.
    QString aboutText() const;
    // The standard icon of a message box: a note of the run informs, any
    // other message warns.
    QMessageBox::Icon messageIcon(const QString& title, const QString& text) const;

    // Layout units (1/1440 inch) to pixels at 96 dpi.
    static int pixels(int units);
    // Height of the window's inner area for a window height of the Form. The
    // Form's heights are those of the whole window, title bar and borders
    // included, as the layout was designed; the inner area is what Qt sizes.
    static int innerHeight(int windowHeight);
    // How much larger than designed the layout is drawn: the system font's
    // size against the 9 pt the layout was made for, never smaller.
    double layoutScale() const { return scale_; }
    // The designed layout's height now (the layout rule's window height), in
    // pixels at the layout's scale.
    int designHeight() const;
    // The font families the designed layout is drawn in, first available
    // first (the designed one, then one with its metrics).
    static void setDesignFamilies(const QStringList& families);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing with journal rows not yet saved asks first (journal::confirmClose).
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void scaleLayout();
    void bindEvents();
    void buildMenus();
    void setTabOrder();
    void addJournalView();
    void addJournalActions();
    // Click of Cmd_Podbor: the size table dialog.
    void openSizeTable();
    void applyFonts();
    void fitTexts();
    void applyColours();
    void deliver(const EventResult& result);
    void clickIfReachable(const QString& name);
    bool reachable(const QString& name) const;
    void mirrorControl(const Control& c, QWidget* w);
    void mirrorJournal(const Control& c, JournalView* list);
    void mirrorOptionStops();
    void mirrorStatus();
    void mirrorActions();
    void layoutContent();
    QList<QDockWidget*> sideDocks() const;
    void showWhole(QWidget* w);
    void stretchJournal();
    void addNormCheck();
    void placeNormButton();
    void mirrorNormMarks();
    void copy();
    void undo(bool redo);
    int px(int units) const;

    Form& form_;
    std::unique_ptr<Ui::MainWindow> ui_;
    double scale_ = 1.0;
    QWidget* content_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* fileTop_ = nullptr; // the first of the menu's own actions
    QHash<QString, QAction*> actions_;
    QHash<QString, QWidget*> widgets_;
    QHash<QObject*, QString> links_;
    JournalModel* journal_ = nullptr;
    bool mirroring_ = false;
    int designed_ = 0;                        // the design height the window was last sized for
    int statusSerial_ = 0;                    // the status line's serial last acted on
    QHash<QWidget*, QRect> designedGeometry_; // at the layout's scale
    QToolButton* normButton_ = nullptr;
    NormDialog* normDialog_ = nullptr; // a child of the window
    QHash<QString, QLabel*> marks_;
    QString titlePrefix_;
    std::function<bool()> closeCheck_;
    std::function<void()> normsChanged_;
    std::function<bool()> modifiedCheck_;
};

} // namespace vindral
