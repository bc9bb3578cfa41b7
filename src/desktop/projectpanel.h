#pragma once
// The project panel: the rooms of the project as a table, with the commands
// on them, and the selected room beside or under it: its device groups
// with their commands, its supply, extract and balance, its noise row, and
// its noise as a table and an octave chart. It shows the Session and sends
// every command to it; the tables are rebuilt from the Session after each
// change.

#include "project/session.h"

#include <QSplitter>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace vindral {

class OctaveChartView;

// A splitter that lays its two parts side by side while it is much wider
// than high (a panel under the window's layout), else one over the other.
class FlowSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit FlowSplitter(QWidget* parent = nullptr) : QSplitter(parent) {}
    // Side by side from this ratio of width to height on.
    void setWideRatio(double ratio) { ratio_ = ratio; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double ratio_ = 1.8;
};

class ProjectPanel : public QWidget {
    Q_OBJECT
public:
    // `window` gives the norm check the room's chart and its norm rows come from.
    ProjectPanel(project::Session& session, const Form& window, QWidget* parent = nullptr);

    // Shows the rooms as the Session has them now.
    void refresh();
    QTableWidget* table() const { return table_; }
    // The selected room's groups, its noise table and chart.
    QTableWidget* groupTable() const { return groups_; }
    QTableWidget* noiseTable() const { return noise_; }
    OctaveChartView* chartView() const { return chart_; }
    QComboBox* normBox() const { return norm_; }
    QLabel* totalsLabel() const { return totals_; }
    QTabWidget* roomTabs() const { return tabs_; }
    QSplitter* splitter() const { return split_; }
    // «В объект»'s menu: a new room, a new group of the selected room (a
    // submenu by role), the loaded group updated.
    QMenu* putMenu() const { return putMenu_; }
    // The room the one-room commands act on: the current row when it is
    // selected, else the first selected; -1 for none.
    int currentRoom() const;
    // Every selected room, in table order.
    std::vector<int> selectedRooms() const;
    void selectRoom(int index);
    // The group of the current room the group commands act on, -1 for none.
    int currentGroup() const;
    void selectGroup(int index);
    // The selected rooms as tab-separated lines under the header row, ""
    // when none is selected (what Ctrl+C puts on the clipboard).
    QString selectedText() const;

    // Column texts of one room (tests and the table share them).
    static QStringList rowTexts(const project::Room& room);
    static QStringList headers();
    // Column texts of one group of a room, and their headers.
    static QStringList groupTexts(const project::Room& room, int group);
    static QStringList groupHeaders();
    // «Приток 700 м³/ч, вытяжка 500 м³/ч, баланс +200 м³/ч».
    static QString flowLine(const project::Room& room);
    // The columns of the groups table the user edits in place.
    static constexpr int kRoleColumn = 1, kCountColumn = 3;

    QSize sizeHint() const override;

signals:
    // The window must show the Form again (a room was loaded).
    void windowChanged();

public slots:
    void putCurrent();
    void addCurrent();
    void loadCurrent();
    void editCurrent();
    void duplicateCurrent();
    void removeCurrent();
    void moveCurrentUp();
    void moveCurrentDown();
    void copySelected();

    // The group commands on the current group of the current room.
    void loadGroup();
    void putGroup();
    // The window's calculation as a new group of the current room.
    void addGroup(project::Role role);
    void renameGroup();
    void duplicateGroup();
    void removeGroup();
    void moveGroupUp();
    void moveGroupDown();
    void setGroupRole(project::Role role);
    void askGroupCount();
    // «Обновить загруженную группу».
    void putLoadedGroup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtons();
    void refreshRoom();
    void fillGroups(const project::Room* room, int index);
    void fillNoise(const project::Room* room);
    void fillNorms(const project::Room* room);
    void groupEdited(QTableWidgetItem* item);
    QMenu* roleMenu(const QString& title, QWidget* parent, bool add);
    void showGroupMenu(const QPoint& at);

    project::Session& session_;
    const Form& window_;
    QTableWidget* table_ = nullptr;
    QToolButton* put_ = nullptr;
    QMenu* putMenu_ = nullptr;
    QAction *putRoom_ = nullptr, *putGroup_ = nullptr, *putLoaded_ = nullptr;
    QPushButton *load_ = nullptr, *edit_ = nullptr, *duplicate_ = nullptr, *remove_ = nullptr,
                *up_ = nullptr, *down_ = nullptr;

    FlowSplitter* split_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* totals_ = nullptr;
    QComboBox* norm_ = nullptr;
    QTableWidget* groups_ = nullptr;
    QPushButton *groupLoad_ = nullptr, *groupPut_ = nullptr, *groupRename_ = nullptr,
                *groupDuplicate_ = nullptr, *groupRemove_ = nullptr, *groupUp_ = nullptr,
                *groupDown_ = nullptr;
    QToolButton* groupAdd_ = nullptr;
    QTableWidget* noise_ = nullptr;
    QLabel* noiseNote_ = nullptr;
    QLabel* chartNote_ = nullptr; // instead of the chart while there is none
    OctaveChartView* chart_ = nullptr;
    bool filling_ = false; // the tables are being filled: their edits are not the user's
};

} // namespace vindral
