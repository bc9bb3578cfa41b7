#pragma once
// The session's undo history: every edit that can lose work (journal lines
// deleted or cleared, project rooms changed) pushes a step that knows how to
// take itself back and how to do itself again. One history for the whole
// window, so that Ctrl+Z undoes the last edit whatever it was.

#include <QString>

#include <functional>
#include <vector>

namespace vindral {

class Window;

struct UndoStep {
    QString text; // what the menu says: «Отменить: <text>»
    std::function<void(Window&)> undo;
    std::function<void(Window&)> redo;
};

class UndoHistory {
public:
    // A new edit: it becomes the step to undo, and what was undone is gone.
    void push(UndoStep step)
    {
        done_.push_back(std::move(step));
        undone_.clear();
    }
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    QString undoText() const { return done_.empty() ? QString() : done_.back().text; }
    QString redoText() const { return undone_.empty() ? QString() : undone_.back().text; }
    int size() const { return int(done_.size()); }
    const std::vector<UndoStep>& steps() const { return done_; }

    bool undo(Window& w)
    {
        if (done_.empty())
            return false;
        UndoStep step = std::move(done_.back());
        done_.pop_back();
        step.undo(w);
        undone_.push_back(std::move(step));
        return true;
    }
    bool redo(Window& w)
    {
        if (undone_.empty())
            return false;
        UndoStep step = std::move(undone_.back());
        undone_.pop_back();
        step.redo(w);
        done_.push_back(std::move(step));
        return true;
    }
    void clear()
    {
        done_.clear();
        undone_.clear();
    }

private:
    std::vector<UndoStep> done_, undone_;
};

} // namespace vindral
