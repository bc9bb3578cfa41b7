/*
 * Keeps the outcome of a run in the window's state: constructing Run empties the line and raises a
 * flag, note and refusal overwrite it, and reset leaves it alone until the destructor lowers the
 * flag.
 */
#include "form/statusline.h"

#include "form/window.h"

namespace vindral::statusline {

namespace {

void write(Window& w, StatusLine::Kind kind, const QString& title, const QString& text,
           const QString& field)
{
    StatusLine& s = w.state().status;
    s.kind = kind;
    s.title = title;
    s.text = text;
    s.field = field;
    // Grows on clearing too, so two identical refusals in a row still carry different numbers.
    ++s.serial;
}

} // namespace

Run::Run(Window& w) : w_(w)
{
    write(w_, StatusLine::Kind::None, {}, {}, {});
    w_.state().status.running = true;
}

Run::~Run()
{
    w_.state().status.running = false;
}

void note(Window& w, const QString& title, const QString& text)
{
    write(w, StatusLine::Kind::Note, title, text, {});
}

void refusal(Window& w, const QString& title, const QString& text, const QString& field)
{
    write(w, StatusLine::Kind::Refusal, title, text, field);
}

void reset(Window& w)
{
    const StatusLine& s = w.state().status;
    if (!s.running && s.kind != StatusLine::Kind::None)
        write(w, StatusLine::Kind::None, {}, {}, {});
}

} // namespace vindral::statusline
