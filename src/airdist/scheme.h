#pragma once
// The six supply schemes in their fixed order А, Б, В, Г, Д, Ж.

namespace vindral::airdist {

enum class Scheme { A = 0, B, V, G, D, J };
inline constexpr int kSchemeCount = 6;

} // namespace vindral::airdist
