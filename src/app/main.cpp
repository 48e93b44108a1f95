#include "document/PLArchiveClasses.h"
#include "foundation/ui/PLThemeFileTypeIcons.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Plenko"));
    QCoreApplication::setApplicationName(QStringLiteral("Plenko"));

    registerArchiveClasses();
    installThemeFileTypeIcons();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plenko"));
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
