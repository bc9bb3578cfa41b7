// The program's handlers bound to every window model a suite makes: linked
// into each suite that makes one (the pure suites have no window).
#include "app/app.h"

namespace {

const bool installed = (vindral::app::install(), true);

} // namespace
