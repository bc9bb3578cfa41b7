#pragma once
// The six supply schemes in their fixed order А, Б, В, Г, Д, Ж: the letter
// each is called by, its picture and the catalog codes that offer it. Tables
// of the schemes (this one, the stage table, the scheme options) are indexed
// by Scheme.

#include <QString>

#include <array>

namespace vindral::airdist {

enum class Scheme { A = 0, B, V, G, D, J };
inline constexpr int kSchemeCount = 6;

inline constexpr std::array<Scheme, kSchemeCount> kSchemes = {Scheme::A, Scheme::B, Scheme::V,
                                                              Scheme::G, Scheme::D, Scheme::J};

struct SchemeInfo {
    const char* letter;   // Cyrillic capital: message titles, the journal, the report
    const char* picture;  // file in jpg/
    const char* codes[2]; // catalog scheme codes that offer it; nullptr when there is one
};

inline constexpr SchemeInfo kSchemeTable[kSchemeCount] = {
    {"А", "Shema_A.jpg", {"А", nullptr}}, {"Б", "Shema_B.jpg", {"Б", nullptr}},
    {"В", "Shema_V.jpg", {"В", nullptr}}, {"Г", "Shema_G.jpg", {"Г", "ГНВ"}},
    {"Д", "Shema_D.jpg", {"Д", "ДСВ"}},   {"Ж", "Shema_J.jpg", {"Ж", nullptr}},
};

constexpr const SchemeInfo& info(Scheme s)
{
    return kSchemeTable[int(s)];
}

// Scheme Д with the device at the ceiling (the texts of h and h0 equal).
inline constexpr const char* kCeilingSchemeDPicture = "Shema_Dnast.jpg";

// Whether a catalog scheme code offers the scheme: exact comparison, so "A"
// (Latin), "а" or " А" offer nothing.
inline bool offers(Scheme s, const QString& code)
{
    for (const char* c : info(s).codes)
        if (c && code == QString::fromUtf8(c))
            return true;
    return false;
}

} // namespace vindral::airdist
