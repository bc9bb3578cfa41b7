// Catalog files that are odd as files: not regular, shrinking while read,
// too large for the memory, in another code page.
#include "helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vindral;
using catalog_test::record;
using fixture::Row;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Runs `body` in a child process; "" when it ended with status 0, else how
// it ended (a signal is how a crash shows).
std::string inChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int status = body();
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return "no child process";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "exit status " + std::to_string(WEXITSTATUS(status));
    return {};
}

// Address space this process takes now, in bytes.
rlim_t addressSpace()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) << 10;
    return 0;
}

} // namespace

TEST(CatalogFiles, WhatIsNotARegularFileIsRefusedWithoutWaiting)
{
    struct Case {
        const char* name;
        std::function<bool(const QString& path)> make;
    };
    const Case cases[] = {
        {"a FIFO with no writer",
         [](const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"/dev/zero", [](const QString& p) { return QFile::link("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::ProgramDir dir;
        const QString path = dir.path() + "/A/b";
        QDir(dir.path()).mkpath("A");
        ASSERT_TRUE(c.make(path));
        // In a child, so that a read that never ends fails the test instead of hanging it.
        const std::string outcome = inChild([&] {
            alarm(5);
            const CatalogLoad r = loadCatalogFile(path);
            return !r.ok && r.error.message() == "Каталог \"" + path + "\": это не обычный файл."
                       ? 0
                       : 1;
        });
        EXPECT_EQ(outcome, "");
    }
}

TEST(CatalogFiles, AFileCutShortWhileReadIsRefusedOrReadWhole)
{
    const QByteArray bytes = catalog_test::bulkCatalog(300, 200);
    fixture::ProgramDir dir;
    const QString path = dir.path() + "/A/b";
    // Cut at different moments of the read; a cut that comes after it leaves
    // the catalog whole, one before it a shorter file.
    const std::string outcome = inChild([&] {
        int refused = 0;
        for (int delayMs : {0, 2, 5, 10, 20, 40}) {
            dir.writeCatalog(bytes);
            std::thread cutter([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                if (truncate(QFile::encodeName(path).constData(), bytes.size() / 3) != 0)
                    std::abort();
            });
            const CatalogLoad r = loadCatalogFile(path, 1 + delayMs % 3);
            cutter.join();
            if (r.ok) {
                if (r.catalog.modelCount() != 300)
                    return 1;
                continue;
            }
            ++refused;
            if (r.error.file != path || r.error.what.isEmpty())
                return 2;
        }
        std::printf("%d of 6 loads refused\n", refused);
        return 0;
    });
    EXPECT_EQ(outcome, "");
}

TEST(CatalogFiles, AFileLargerThanTheMemoryLeftIsRefused)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
    const QByteArray bytes = catalog_test::bulkCatalog(100, 200);
    fixture::ProgramDir dir;
    dir.writeCatalog(bytes);
    const QString path = dir.path() + "/A/b";
    // Address space a little above the file's size, and well below it; the
    // store takes more than the file for these short rows.
    for (double share : {0.5, 1.2}) {
        SCOPED_TRACE(testing::Message() << share << " × the file");
        const std::string outcome = inChild([&] {
            const rlim_t limit = addressSpace() + rlim_t(double(bytes.size()) * share);
            const rlimit l{limit, limit};
            if (setrlimit(RLIMIT_AS, &l) != 0)
                return 10;
            const CatalogLoad r = loadCatalogFile(path);
            if (r.ok)
                return 11;
            return r.error.message() ==
                           "Каталог \"" + path + "\": не хватает памяти, чтобы прочитать файл."
                       ? 0
                       : 12;
        });
        EXPECT_EQ(outcome, "");
    }
}

TEST(CatalogFiles, UTF8TextsWithCyrillicAreRefusedNamingTheCodePage)
{
    const std::vector<fixture::Record> records = {
        record("Модель", {Row{{layout::kSizeName, "100x100"}}})};
    const QString text = fixture::catalogText(records);
    const CatalogLoad utf8 = catalog_test::load(text.toUtf8());
    ASSERT_FALSE(utf8.ok);
    EXPECT_EQ(utf8.error.message(), "Каталог \"prog/A/b\": тексты записаны в кодировке UTF-8, а "
                                    "каталог должен быть в кодировке Windows-1251.");
    // The same texts in Windows-1251 load; so do UTF-8 bytes with no Cyrillic.
    EXPECT_TRUE(catalog_test::load(fixture::encode1251(text)).ok);
    fixture::Record latinRecord =
        record("Modell", {Row{{layout::kSizeName, "100x100"}, {layout::kPictureName, "Grüße"}}});
    latinRecord.type = "Gitter";
    const QString latin = fixture::catalogText({latinRecord}, "Katalog");
    const CatalogLoad noCyrillic = catalog_test::load(latin.toUtf8());
    ASSERT_TRUE(noCyrillic.ok) << noCyrillic.error.message().toStdString();
}
