#pragma once
// The status line under the results: the last note or refusal of a run of
// «Считай!» or «Расчет акустики», kept after its message box is answered,
// until the next run or a reset of the results.

#include <QString>

namespace vindral {

class Window;

struct StatusLine {
    enum class Kind { None, Note, Refusal };
    Kind kind = Kind::None;
    QString title, text;
    QString field;  // the input box at fault of a refusal, "" when none is
    int serial = 0; // counts what was written, so a view knows a new refusal
    bool running = false;
};

namespace statusline {

// Held for the length of a run: the line starts empty, and the resets the run
// itself causes (a corrected input) leave what it writes.
class Run {
public:
    explicit Run(Window& w);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    Window& w_;
};

void note(Window& w, const QString& title, const QString& text);
void refusal(Window& w, const QString& title, const QString& text, const QString& field = {});
// A reset of the results: empties the line unless a run is writing it.
void reset(Window& w);

} // namespace statusline
} // namespace vindral
