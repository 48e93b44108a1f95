#include "document/PLArchiveClasses.h"
#include "platform/PLSecretStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

// Every test runs in the same surroundings: UTC, one locale, no real display (but for the screen tests) and no
// real settings.
int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    // The screen tests run on a (virtual) X server; every other test on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("PLENKO_SCREEN_TEST"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStandardPaths::setTestModeEnabled(true);
    // Recovery copies and other state go to a folder of the process's own (removed at the end), unless the
    // test that started this process gave it one to share with the processes before and after it.
    std::unique_ptr<QTemporaryDir> stateFolder;
    if (qEnvironmentVariableIsEmpty("PLENKO_TEST_SHARED_STATE")) {
        stateFolder = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder->path()));
    }

    QApplication app(argc, argv);
    // Test processes run side by side: each keeps its settings and data in folders of its own (named by the
    // process), so one test's stored defaults never reach another's window. They are removed at the end.
    QCoreApplication::setOrganizationName(QStringLiteral("PlenkoTests-%1").arg(QCoreApplication::applicationPid()));
    QCoreApplication::setApplicationName(QStringLiteral("PlenkoTests"));
    const QStringList ownFolders {
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
            + QCoreApplication::organizationName(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
            + QCoreApplication::organizationName(),
    };

    registerArchiveClasses();
    // Remembered passwords stay in memory: no test reaches the user's own keyring.
    PLSecretStore::setShared(std::make_shared<PLMemorySecretStore>());

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    for (const QString& folder : ownFolders)
        QDir(folder).removeRecursively();
    return result;
}
