// Test entry point: one application object, the locale the suite runs under.

#include <gtest/gtest.h>

#include <QLocale>
#include <QtGlobal>

#ifdef VINDRAL_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

int main(int argc, char** argv)
{
#ifdef VINDRAL_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    App app(argc, argv);
    const QString loc = qEnvironmentVariable("VINDRAL_TEST_LOCALE", "ru_RU");
    QLocale::setDefault(QLocale(loc));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
