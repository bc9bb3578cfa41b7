// vindral-man-escape IN OUT: writes the manual page IN (UTF-8) to OUT with
// every character beyond ASCII as a groff escape (\[u0420]), so that groff
// reads the page alike under any locale. For the output devices without
// those glyphs (a terminal in the C locale: ascii, latin1) the page defines
// each such character as its Latin transliteration, so that nothing is
// dropped with a warning.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The characters the pages use; a new one needs its line here.
const std::map<char32_t, const char*> kFallback = {
    {U'А', "A"},     {U'Б', "B"},    {U'В', "V"},     {U'Г', "G"},      {U'Д', "D"},
    {U'Е', "E"},     {U'Ё', "Yo"},   {U'Ж', "Zh"},    {U'З', "Z"},      {U'И', "I"},
    {U'Й', "Y"},     {U'К', "K"},    {U'Л', "L"},     {U'М', "M"},      {U'Н', "N"},
    {U'О', "O"},     {U'П', "P"},    {U'Р', "R"},     {U'С', "S"},      {U'Т', "T"},
    {U'У', "U"},     {U'Ф', "F"},    {U'Х', "Kh"},    {U'Ц', "Ts"},     {U'Ч', "Ch"},
    {U'Ш', "Sh"},    {U'Щ', "Shch"}, {U'Ъ', "\\(aq"}, {U'Ы', "Y"},      {U'Ь', "\\(aq"},
    {U'Э', "E"},     {U'Ю', "Yu"},   {U'Я', "Ya"},    {U'а', "a"},      {U'б', "b"},
    {U'в', "v"},     {U'г', "g"},    {U'д', "d"},     {U'е', "e"},      {U'ё', "yo"},
    {U'ж', "zh"},    {U'з', "z"},    {U'и', "i"},     {U'й', "y"},      {U'к', "k"},
    {U'л', "l"},     {U'м', "m"},    {U'н', "n"},     {U'о', "o"},      {U'п', "p"},
    {U'р', "r"},     {U'с', "s"},    {U'т', "t"},     {U'у', "u"},      {U'ф', "f"},
    {U'х', "kh"},    {U'ц', "ts"},   {U'ч', "ch"},    {U'ш', "sh"},     {U'щ', "shch"},
    {U'ъ', "\\(aq"}, {U'ы', "y"},    {U'ь', "\\(aq"}, {U'э', "e"},      {U'ю', "yu"},
    {U'я', "ya"},    {U'«', "<<"},   {U'»', ">>"},    {U'—', "\\-\\-"}, {U'–', "\\-"},
    {U'…', "..."},   {U'×', "x"},    {U'≤', "<="},    {U'≥', ">="},     {U'Δ', "d"},
    {U'°', " deg"},  {U'·', "*"},    {U'α', "alpha"}, {U'²', "2"},      {U'³', "3"},
    {U'№', "No."},
};

std::string escape(char32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\[u%04X]", unsigned(c));
    return buf;
}

// Decodes UTF-8; false at a byte sequence that is not UTF-8.
bool decode(const std::string& in, std::u32string* out, size_t* badAt)
{
    for (size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= in.size() + (extra == 0 ? 1 : 0)) {
            *badAt = i;
            return false;
        }
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(in[i + k]);
            if ((n & 0xC0) != 0x80) {
                *badAt = i;
                return false;
            }
            c = (c << 6) | (n & 0x3F);
        }
        out->push_back(c);
        i += size_t(extra) + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vindral-man-escape IN OUT\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "vindral-man-escape: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::u32string text;
    size_t bad = 0;
    if (!decode(in, &text, &bad)) {
        std::fprintf(stderr, "%s: byte %zu is not UTF-8\n", argv[1], bad);
        return 1;
    }

    std::set<char32_t> used;
    std::string body;
    int line = 1;
    for (char32_t c : text) {
        if (c == U'\n')
            ++line;
        if (c < 0x80) {
            body += char(c);
            continue;
        }
        if (!kFallback.count(c)) {
            std::fprintf(stderr, "%s:%d: no transliteration for U+%04X; add one to %s\n", argv[1],
                         line, unsigned(c), __FILE__);
            return 1;
        }
        used.insert(c);
        body += escape(c);
    }

    // A preprocessor line must stay the first line of the page.
    std::string first;
    if (body.rfind("'\\\"", 0) == 0) {
        const size_t end = body.find('\n');
        first = body.substr(0, end + 1);
        body.erase(0, end + 1);
    }
    std::ostringstream out;
    out << first << ".\\\" Characters beyond ASCII are escapes; devices without their glyphs\n"
        << ".\\\" show a transliteration instead.\n";
    if (!used.empty()) {
        out << ".if !'\\*[.T]'utf8' \\{\\\n";
        for (char32_t c : used)
            out << ".  char " << escape(c) << " " << kFallback.at(c) << "\n";
        out << ".\\}\n";
    }
    out << body;
    std::ofstream target(argv[2], std::ios::binary | std::ios::trunc);
    target << out.str();
    target.close();
    if (!target) {
        std::fprintf(stderr, "vindral-man-escape: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
