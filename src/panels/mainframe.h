#pragma once
// The main window's own rules: the layout of its four states and the web links.

#include "form/window.h"

namespace vindral {

// Click of Chk_Akust or Chk_Log: acoustic frame, journal position, height.
void layoutRule(Window& w);

// Opens a web address in the browser; an address that is not a web page
// (a catalog entry of another scheme, a program path) is not opened.
void openSite(Window& w, const QString& address);

} // namespace vindral
