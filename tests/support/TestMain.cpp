#include "document/PLArchiveClasses.h"
#include "platform/PLSecretStore.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Every test runs in the same surroundings: UTC, one locale, no real display and no real settings.
int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PlenkoTests"));
    QCoreApplication::setApplicationName(QStringLiteral("PlenkoTests"));

    registerArchiveClasses();
    // Remembered passwords stay in memory: no test reaches the user's own keyring.
    PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>());

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
