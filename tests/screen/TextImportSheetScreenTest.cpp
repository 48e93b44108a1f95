#include "ScreenTestSupport.h"
#include "exchange/PLProjectTextExport.h"
#include "exchange/PLTextLineImport.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "model/project/PLProject.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>

// File ▸ Import of a CSV file that the program exported with a header opens the text import sheet over the
// window: the preview shows the file's first lines, every field is mapped by its identifier, OK is enabled.
TEST(TextImportSheetScreen, AnExportedFileOpensMappedInTheImportSheet)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    PLTextImportSheetController::install();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();

    const QVariantMap exportOptions { { PLTextOptionDelimiter, QStringLiteral(";") },
        { PLTextOptionIncludeHeader, true },
        { PLTextOptionFieldMappings, QStringList { "PLTaskName", "PLTaskDuration", "PLTaskStart", "PLTaskFinish" } },
        { PLTextOptionTextEncoding, 4 } };
    const QByteArray exported = exportTextFileWithOptions(*project, exportOptions);
    ASSERT_FALSE(exported.isEmpty());
    const QString csv = folder.filePath(QStringLiteral("Bridge tasks.csv"));
    ASSERT_TRUE(writeFixtureFile(csv, exported));

    window->controller()->importTasksFromPath(csv);
    PLTextImportSheetController* sheet = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (sheet = window->findChild<PLTextImportSheetController*>()) && sheet->isVisible(); },
            "the import sheet opens"));
    sheet->onButtonTogglePreview();
    ASSERT_TRUE(waitForWindowShown(sheet, "the import sheet shows"));
    // Without a window manager the sheet is brought over its window by hand.
    sheet->raise();
    sheet->activateWindow();
    ASSERT_TRUE(waitForWindowManager(sheet, "the import sheet is raised"));
    ASSERT_TRUE(waitForDeferredWork("the import sheet is drawn"));

    const QString firstLine = QString::fromUtf8(exported.left(exported.indexOf("\r\n")));
    EXPECT_TRUE(sheet->tvDataPreview()->toPlainText().startsWith(firstLine));
    ASSERT_EQ(sheet->mapping().fileFields().size(), 4);
    for (const PLFieldMappingEntry& entry : sheet->mapping().fileFields())
        EXPECT_NE(entry.mappedField, nullptr) << entry.fieldName.toStdString();
    EXPECT_TRUE(sheet->btnOk()->isEnabled());

    QScreen* screen = sheet->screen();
    ASSERT_NE(screen, nullptr);
    const QPoint origin = sheet->mapToGlobal(QPoint(0, 0));
    const QImage grabbed = screen->grabWindow(0, origin.x(), origin.y(), sheet->width(), sheet->height()).toImage();
    const QString name = QStringLiteral("screen-text-import-sheet");
    EXPECT_FALSE(saveTestImage(grabbed, name).isEmpty());
    const qreal ratio = grabbed.devicePixelRatio();
    const auto onImage = [sheet, ratio](QWidget* widget, const QRect& rect) {
        const QRect inSheet = rect.translated(widget->mapTo(sheet, QPoint(0, 0)));
        return QRect((inSheet.topLeft() * ratio), inSheet.size() * ratio);
    };
    // Each mapped field's cell shows its pill in the selection colour.
    QTableView* fields = sheet->tvFileFields();
    const QColor base = fields->palette().color(QPalette::Base);
    for (int row = 0; row < 4; ++row) {
        const QRect cell = fields->visualRect(fields->model()->index(row, 1));
        EXPECT_TRUE(areaHoldsDrawing(grabbed, onImage(fields->viewport(), cell), base, 40, name)) << row;
    }
    // The preview shows text.
    QPlainTextEdit* preview = sheet->tvDataPreview();
    const QRect text(0, 0, preview->viewport()->width(), preview->fontMetrics().height() * 2);
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, onImage(preview->viewport(), text), preview->palette().color(QPalette::Base), 40, name));
    sheet->onButtonCancelClicked();
}

// File ▸ Import of a CSV file whose dates are written as 2025-03-31 opens the sheet with those fields read: no
// value is marked as left empty, and the line under the mapping, drawn on the window, names the date columns.
TEST(TextImportSheetScreen, IsoDatesAreNamedUnderTheMapping)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    PLTextImportSheetController::install();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    const QString csv = folder.filePath(QStringLiteral("Dates.csv"));
    ASSERT_TRUE(writeFixtureFile(
        csv, "Name;Start;Finish\r\nSurvey;2025-03-03;2025-03-04 12:00\r\nPiers;2025-03-05T09:00;2025-03-07\r\n"));

    window->controller()->importTasksFromPath(csv);
    PLTextImportSheetController* sheet = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (sheet = window->findChild<PLTextImportSheetController*>()) && sheet->isVisible(); },
            "the import sheet opens"));
    ASSERT_TRUE(waitForWindowShown(sheet, "the import sheet shows"));
    sheet->raise();
    sheet->activateWindow();
    ASSERT_TRUE(waitForWindowManager(sheet, "the import sheet is raised"));
    ASSERT_TRUE(waitForDeferredWork("the import sheet is drawn"));

    EXPECT_TRUE(sheet->previewProblems().isEmpty());
    QLabel* line = sheet->lblPreviewIsoDates();
    ASSERT_TRUE(line->isVisible());
    for (qsizetype field : { 1, 2 })
        EXPECT_TRUE(line->text().contains(sheet->mapping().fileFields().at(field).mappedField->caption()));
    EXPECT_TRUE(sheet->lblPreviewProblems()->text().isEmpty());

    QScreen* screen = sheet->screen();
    ASSERT_NE(screen, nullptr);
    const QPoint origin = sheet->mapToGlobal(QPoint(0, 0));
    const QImage grabbed = screen->grabWindow(0, origin.x(), origin.y(), sheet->width(), sheet->height()).toImage();
    const QString name = QStringLiteral("screen-text-import-iso-dates");
    EXPECT_FALSE(saveTestImage(grabbed, name).isEmpty());
    // The line's text is drawn inside the sheet.
    const qreal ratio = grabbed.devicePixelRatio();
    const QRect inSheet = line->rect().translated(line->mapTo(sheet, QPoint(0, 0)));
    EXPECT_TRUE(areaHoldsDrawing(grabbed, QRect(inSheet.topLeft() * ratio, inSheet.size() * ratio),
        sheet->palette().color(QPalette::Window), 40, name));
    sheet->onButtonCancelClicked();
}
