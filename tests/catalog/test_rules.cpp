// How a record is read beyond its fields: picture names and web addresses.
#include "catalog/rules.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFile, OnlyAPlainNameInsideThePictureFolder)
{
    fixture::ProgramDir dir;
    dir.addPicture("x.jpg");
    // A file of that name above the picture folder, which a path could reach.
    dir.addPicture("../x");
    struct Case {
        const char* name;
        QString fileName;
        std::optional<QString> picture;
    };
    const Case cases[] = {
        {"plain name", "x.jpg", QString("jpg/x.jpg")},
        {"missing file", "y.jpg", std::nullopt},
        {"sub-folder", "sub/x.jpg", std::nullopt},
        {"parent with a backslash", "..\\x", std::nullopt},
        {"parent with a slash", "../x", std::nullopt},
        {"absolute path", "/etc/x", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vindral::pictureFile(dir.path(), c.fileName), c.picture) << c.name;
}

TEST(WebAddress, OnlyHttpAndHttps)
{
    for (const char* yes : {"http://a.test", "HTTPS://a.test/x", " http://a.test "})
        EXPECT_TRUE(vindral::isWebAddress(yes)) << yes;
    for (const char* no : {"file:///etc/passwd", "ftp://a.test", "a.test", "", "javascript:x"})
        EXPECT_FALSE(vindral::isWebAddress(no)) << no;
}

} // namespace
