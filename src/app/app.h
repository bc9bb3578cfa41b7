#pragma once
// The composition of the program: every program (the window, vindral-cli,
// the tests, the benches) calls install() once at start-up, before it makes
// a window model.

namespace vindral::app {

// Binds the handlers to every window model made from now on.
void install();

} // namespace vindral::app
