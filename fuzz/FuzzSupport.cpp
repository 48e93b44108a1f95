/*
 * Prepares the process for the fuzz targets, ends it when a check fails and reads lines from the
 * input. initializeFuzzing() can be called before each input, since its static initializer does
 * the work on the first call and later calls return at once. The environment variables come first
 * in it because the GUI application reads the platform choice when it is constructed.
 */
#include "FuzzSupport.h"

#include "document/PLArchiveClasses.h"
#include "support/TestTimephasedOwner.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Readers report damaged input through the log; at a fuzzer's pace that is only noise.
void dropMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("PLENKO_FUZZ_VERBOSE"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void initializeFuzzing()
{
    static const bool s_ready = [] {
        setenv("TZ", "UTC", 1);
        tzset();
        setenv("LC_ALL", "C.UTF-8", 1);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(dropMessage);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QStandardPaths::setTestModeEnabled(true);
        // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both must
        // be static.
        static int argc = 1;
        static char name[] = "plenko-fuzz";
        static char* argv[] = { name, nullptr };
        // Lives as long as the process: the fuzzer never returns to a point where it could be destroyed.
        static QGuiApplication* s_application = new QGuiApplication(argc, argv);
        Q_UNUSED(s_application)
        QCoreApplication::setOrganizationName(QStringLiteral("PlenkoFuzz"));
        QCoreApplication::setApplicationName(QStringLiteral("PlenkoFuzz"));
        registerArchiveClasses();
        TestTimephasedOwner::registerClasses();
        return true;
    }();
    Q_UNUSED(s_ready)
}

void fuzzCheckFailed(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

QString FuzzInput::takeLine()
{
    size_t end = m_position;
    while (end < m_size && m_data[end] != '\n')
        ++end;
    const QString line
        = QString::fromUtf8(reinterpret_cast<const char*>(m_data + m_position), qsizetype(end - m_position));
    // Steps over the line feed if one was found: with "ab", a line feed and "cd", the first call
    // leaves the position at 3, the second at 5.
    m_position = end < m_size ? end + 1 : end;
    return line;
}
