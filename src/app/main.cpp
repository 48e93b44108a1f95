#include "document/PLArchiveClasses.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/PLUserTimeZone.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "foundation/ui/PLThemeFileTypeIcons.h"
#include "platform/PLBoundedRun.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLProcessAllocator.h"
#include "shell/PLCommandLine.h"
#include "shell/ui/PLCommandLineConversion.h"
#include "shell/ui/PLNewsWindowController.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

/// The desktop entry, the icon and the window class all carry this name.
const QString ApplicationId = QStringLiteral("com.plenko.Plenko");

QtMessageHandler s_defaultMessageHandler = nullptr;

void criticalMessagesOnly(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("PLENKO_VERBOSE"))
        && s_defaultMessageHandler)
        s_defaultMessageHandler(type, context, message);
}

void printText(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

/// Before the application object: dates are wall-clock readings, so the process runs in UTC before the
/// first date is made; the user's own zone is kept first, for the exchange formats that name instants.
void configureProcess()
{
    setUserTimeZone(QTimeZone::systemTimeZone());
    setenv("TZ", "UTC", 1);
    tzset();
}

void configureApplication(QApplication& app)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Plenko"));
    QCoreApplication::setApplicationName(QStringLiteral("Plenko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLENKO_APP_VERSION));
    QGuiApplication::setDesktopFileName(ApplicationId);
    // The theme's icon once installed, else the one built in.
    app.setWindowIcon(QIcon::fromTheme(ApplicationId, QIcon(QStringLiteral(":/icons/%1.svg").arg(ApplicationId))));
    registerArchiveClasses();
}

/// Conversions and thumbnails: no window, no display.
int runWithoutWindows(char* program, const PLCommandLine& line)
{
    configureProcess();
    // Chosen before the application object is made, and the command line's own -platform is not passed on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The output is one line a file: what Qt and the readers log on the way stays out of it, but for errors.
    s_defaultMessageHandler = qInstallMessageHandler(criticalMessagesOnly);
    int qtArgc = 1;
    char* qtArgv[] = { program, nullptr };
    QApplication app(qtArgc, qtArgv);
    configureApplication(app);
    // The files decide when it ends, not the windows that come and go without being seen.
    app.setQuitOnLastWindowClosed(false);
    PLDocumentController controller;
    QTextStream out(stdout);
    QTextStream err(stderr);
    PLCommandLineConversion conversion(line, controller, out, err);
    int status = 1;
    conversion.start([&status](int finished) {
        status = finished;
        QCoreApplication::exit(finished);
    });
    app.exec();
    return status;
}

int runWithWindows(int argc, char** argv, const PLCommandLine& line)
{
    configureProcess();
    QApplication app(argc, argv);
    configureApplication(app);
    // Panels and progress windows are no reason to stay or to go: the documents decide.
    app.setQuitOnLastWindowClosed(false);

    installThemeFileTypeIcons();
    // Delimited text is read through the text import sheet (files and pasted text).
    PLTextImportSheetController::install();

    PLDocumentController controller;
    controller.setLastDocumentClosedHandler([] { QCoreApplication::quit(); });
    const QStringList paths = line.files;
    QTimer::singleShot(0, &controller, [&controller, paths] {
        controller.applicationDidFinishLaunching(paths);
        // The news feed starts its checks; the window opens when it brings news.
        PLNewsWindowController::sharedController();
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    configureProcessAllocator();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Read before any application object, so that --help and --version need no display.
    const PLCommandLine line = PLCommandLine::parse(arguments);
    switch (line.mode) {
    case PLCommandLine::Mode::Help:
        printText(stdout, PLCommandLine::helpText());
        return 0;
    case PLCommandLine::Mode::Version:
        printText(stdout, PLCommandLine::versionText(QStringLiteral(PLENKO_APP_VERSION)));
        return 0;
    case PLCommandLine::Mode::Invalid:
        printText(stderr,
            PLLocalizedString(QStringLiteral("PLCommandLineStrings"), QStringLiteral("PLCommandLineProblem"))
                .arg(line.problem));
        return 2;
    case PLCommandLine::Mode::Convert:
        return runWithoutWindows(argv[0], line);
    case PLCommandLine::Mode::Thumbnail:
        // A damaged or huge file must not hang the file manager that asked: the picture is drawn in a child
        // process with bounded time and memory, and a child that goes past them leaves no picture.
        return runBounded([&] { return runWithoutWindows(argv[0], line); }, PLRunBounds {}) == 0 ? 0 : 1;
    case PLCommandLine::Mode::Open:
        break;
    }
    return runWithWindows(argc, argv, line);
}
