#pragma once
// Inside the catalog library: the reader of catalog bytes in memory.

#include "catalog/catalog.h"

#include <QString>

#include <functional>

namespace vindral::reader {

// Where the reader takes the catalog's bytes from. Called from several
// threads at once.
class Source {
public:
    virtual ~Source() = default;
    virtual qint64 size() const = 0;
    // The bytes [from, to), copied into memory that `room(to - from)` gives
    // when they are not in memory already; null when they cannot be had, for
    // the reason fault() gives.
    virtual const char* bytes(qint64 from, qint64 to, const std::function<char*(size_t)>& room) = 0;
    virtual QString fault() const = 0;
    // Whether bytes() points into memory that holds the whole catalog.
    virtual bool inMemory() const { return false; }
};

// The float nearest to m / 10^decimals, for m up to 2^24 and decimals up to
// 10, by one multiplication in double precision (a division costs several
// times as much). For every such pair it equals the correctly rounded
// division of the two exact floats; a test goes through all of them.
inline float decimalToFloat(quint32 m, int decimals)
{
    static constexpr double kInversePow10[] = {1e0,  1e-1, 1e-2, 1e-3, 1e-4, 1e-5,
                                               1e-6, 1e-7, 1e-8, 1e-9, 1e-10};
    return float(double(m) * kInversePow10[decimals]);
}

// Reads the catalog of `source`; `name` is used in messages. `threads` 0
// picks the number of threads from the size and the machine.
CatalogLoad read(Source& source, const QString& name, int threads);
// The same from `size` bytes at `data`.
CatalogLoad read(const char* data, qint64 size, const QString& name, int threads);

} // namespace vindral::reader
