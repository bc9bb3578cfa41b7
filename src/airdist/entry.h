#pragma once
// How a device's size is given: chosen from its list of sizes, typed as
// width × height, or typed as a length. The catalog's row 1 says which.

namespace vindral::airdist {

enum class Entry { List, WidthHeight, Length };

} // namespace vindral::airdist
