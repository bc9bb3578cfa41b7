// The norm file reader on long files: rows of distinct rooms, so that every
// row is checked against all before it.
//
//   norms_load [ROWS ...]     (default 40000 80000)
//
// Prints "<rows> <bytes> <ms>" for each file.

#include "norms/normdata.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {40000, 80000};
    for (int rows : counts) {
        QByteArray bytes;
        for (int i = 0; i < rows; ++i) {
            const QByteArray n = QByteArray::number(i);
            bytes +=
                i % 2 ? "шум | помещения " + n + " | 79 63 52 45 39 35 32 30 28 | 40 | Документ\n"
                      : "температура | допустимые | помещения " + n +
                            " | 3 | 3,5 | 1,5 | 2 | Документ\n";
        }
        const auto t0 = std::chrono::steady_clock::now();
        const vindral::norms::NormLoad load = vindral::norms::loadNormBytes(bytes, "normy.txt");
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        if (!load.ok) {
            std::fprintf(stderr, "%s\n", load.error.message().toUtf8().constData());
            return 1;
        }
        std::printf("%d %lld %.1f\n", rows, static_cast<long long>(bytes.size()), ms);
    }
    return 0;
}
