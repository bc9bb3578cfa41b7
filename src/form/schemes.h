#pragma once
// The six supply schemes in their fixed order А, Б, В, Г, Д, Ж.

namespace vindral {

struct SchemeInfo {
    const char* option;  // its option button
    const char* letter;  // Cyrillic capital
    const char* picture; // file in jpg/
};

inline constexpr SchemeInfo kSchemes[6] = {
    {"Opt_ShA", "А", "Shema_A.jpg"}, {"Opt_ShB", "Б", "Shema_B.jpg"},
    {"Opt_ShV", "В", "Shema_V.jpg"}, {"Opt_ShG", "Г", "Shema_G.jpg"},
    {"Opt_ShD", "Д", "Shema_D.jpg"}, {"Opt_ShJ", "Ж", "Shema_J.jpg"},
};

// Scheme Д with the device at the ceiling (h equal to h0).
inline constexpr const char* kCeilingSchemeDPicture = "Shema_Dnast.jpg";

} // namespace vindral
