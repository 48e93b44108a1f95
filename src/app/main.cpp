#include "document/PLArchiveClasses.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/PLUserTimeZone.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "foundation/ui/PLThemeFileTypeIcons.h"
#include "platform/PLProcessAllocator.h"
#include "shell/ui/PLNewsWindowController.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    configureProcessAllocator();
    // Dates are wall-clock readings: the process runs in UTC before the first date is made. The user's own
    // zone is kept first, for the exchange formats that name instants.
    setUserTimeZone(QTimeZone::systemTimeZone());
    setenv("TZ", "UTC", 1);
    tzset();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Plenko"));
    QCoreApplication::setApplicationName(QStringLiteral("Plenko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLENKO_APP_VERSION));
    // Panels and progress windows are no reason to stay or to go: the documents decide.
    app.setQuitOnLastWindowClosed(false);

    registerArchiveClasses();
    installThemeFileTypeIcons();
    // Delimited text is read through the text import sheet (files and pasted text).
    PLTextImportSheetController::install();

    PLDocumentController controller;
    controller.setLastDocumentClosedHandler([] { QCoreApplication::quit(); });
    const QStringList paths = app.arguments().mid(1);
    QTimer::singleShot(0, &controller, [&controller, paths] {
        controller.applicationDidFinishLaunching(paths);
        // The news feed starts its checks; the window opens when it brings news.
        PLNewsWindowController::sharedController();
    });
    return app.exec();
}
