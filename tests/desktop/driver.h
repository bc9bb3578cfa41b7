/*
 * Starts a form on a fixture catalog, shows a real main window on it and works that window's
 * widgets by control name. Clicks and choices go through Qt signals, so a test can compare the
 * widgets with the form in win. A failed start-up is reported but does not stop the construction.
 */
#pragma once
// The desktop window on a fixture catalog, driven through its widgets as a
// user would.
#include "harness.h"
#include "mainwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

struct ViewDriver {
    explicit ViewDriver(const std::vector<fixture::Record>& records) : win(records)
    {
        EXPECT_TRUE(win.started) << win.startError.toStdString();
        view = std::make_unique<vindral::MainWindow>(win.f());
        view->show();
    }
    template <class W = QWidget> W* w(const QString& name) const
    {
        return qobject_cast<W*>(view->controlWidget(name));
    }
    void click(const QString& name) { w<QAbstractButton>(name)->click(); }
    void choose(const QString& name, const QString& entry)
    {
        QComboBox* box = w<QComboBox>(name);
        const int i = box->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        // Qt emits activated only for a user's choice, not for a change made from code, so it is
        // emitted by hand.
        emit box->activated(i);
    }

    // The journal's view and the lines it shows.
    QAbstractItemView* journal() const { return w<QAbstractItemView>("LstBx_Log"); }
    QStringList journalRows() const
    {
        QStringList rows;
        QAbstractItemModel* m = journal()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            rows << m->index(i, 0).data().toString();
        return rows;
    }
    void selectRow(int row) { journal()->setCurrentIndex(journal()->model()->index(row, 0)); }

    // Declared before view, so the form is still alive while the window is destroyed.
    fixture::Window win;
    std::unique_ptr<vindral::MainWindow> view;
};
