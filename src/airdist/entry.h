#pragma once
// How a device's size is given: chosen from its list of sizes, typed as
// width × height, or typed as a length. The catalog's row 1 says which.

namespace vindral::airdist {

enum class Entry { List, WidthHeight, Length };

// A length-entered device is made of sections: 500 mm for the "ЗУК" series,
// 1000 mm for any other.
inline constexpr double sectionLength(bool halfSections)
{
    return halfSections ? 500.0 : 1000.0;
}

} // namespace vindral::airdist
