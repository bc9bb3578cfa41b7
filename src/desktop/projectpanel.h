#pragma once
// The project panel: the rooms of the project as a table, with the commands
// on them. It shows the Session and sends every command to it; the table is
// rebuilt from the Session after each change.

#include "project/session.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTableWidget;

namespace vindral {

class ProjectPanel : public QWidget {
    Q_OBJECT
public:
    ProjectPanel(project::Session& session, QWidget* parent = nullptr);

    // Shows the rooms as the Session has them now.
    void refresh();
    QTableWidget* table() const { return table_; }
    // The room the one-room commands act on: the current row when it is
    // selected, else the first selected; -1 for none.
    int currentRoom() const;
    // Every selected room, in table order.
    std::vector<int> selectedRooms() const;
    void selectRoom(int index);
    // The selected rooms as tab-separated lines under the header row, ""
    // when none is selected (what Ctrl+C puts on the clipboard).
    QString selectedText() const;

    // Column texts of one room (tests and the table share them).
    static QStringList rowTexts(const project::Room& room);
    static QStringList headers();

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtons();

    project::Session& session_;
    QTableWidget* table_ = nullptr;
    QPushButton *put_ = nullptr, *add_ = nullptr, *load_ = nullptr, *edit_ = nullptr,
                *duplicate_ = nullptr, *remove_ = nullptr, *up_ = nullptr, *down_ = nullptr;
};

} // namespace vindral
