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

namespace {

/// A document window, in which File ▸ Import of a CSV file opens the text import sheet over the window.
class TextImportSheetScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PL_REQUIRE_X_SERVER();
        PLViewRegistry::registerStandardViews();
        PLTextImportSheetController::install();
        const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
        ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
        window = openWindowForFile(controller, file);
        ASSERT_NE(window, nullptr);
    }

    /// Imports the file and waits until its sheet is drawn over the window, with the preview when asked.
    ::testing::AssertionResult openSheet(const QString& csv, bool preview)
    {
        window->controller()->importTasksFromPath(csv);
        if (!waitUntil(
                [&] { return (sheet = window->findChild<PLTextImportSheetController*>()) && sheet->isVisible(); },
                "the import sheet opens"))
            return ::testing::AssertionFailure() << "no import sheet";
        if (preview)
            sheet->onButtonTogglePreview();
        if (!waitForWindowShown(sheet, "the import sheet shows"))
            return ::testing::AssertionFailure() << "the sheet is not shown";
        // Without a window manager the sheet is brought over its window by hand.
        sheet->raise();
        sheet->activateWindow();
        if (!waitForWindowManager(sheet, "the import sheet is raised")
            || !waitForDeferredWork("the import sheet is drawn"))
            return ::testing::AssertionFailure() << "the sheet is not drawn";
        return ::testing::AssertionSuccess();
    }

    /// The sheet as the screen shows it, written to a PNG of that name.
    QImage grabbedSheet(const QString& name) const
    {
        QScreen* screen = sheet->screen();
        if (!screen)
            return {};
        const QPoint origin = sheet->mapToGlobal(QPoint(0, 0));
        const QImage grabbed = screen->grabWindow(0, origin.x(), origin.y(), sheet->width(), sheet->height()).toImage();
        EXPECT_FALSE(saveTestImage(grabbed, name).isEmpty());
        return grabbed;
    }

    /// A rectangle of one of the sheet's widgets on the grabbed picture.
    QRect onImage(const QImage& grabbed, QWidget* widget, const QRect& rect) const
    {
        const qreal ratio = grabbed.devicePixelRatio();
        const QRect inSheet = rect.translated(widget->mapTo(sheet, QPoint(0, 0)));
        return QRect(inSheet.topLeft() * ratio, inSheet.size() * ratio);
    }

    QTemporaryDir folder;
    PLDocumentController controller;
    PLDocumentWindow* window = nullptr;
    PLTextImportSheetController* sheet = nullptr;
};

} // namespace

// File ▸ Import of a CSV file that the program exported with a header opens the text import sheet over the
// window: the preview shows the file's first lines, every field is mapped by its identifier, OK is enabled.
TEST_F(TextImportSheetScreen, AnExportedFileOpensMappedInTheImportSheet)
{
    PLProject* project = window->document()->project();
    const QVariantMap exportOptions { { PLTextOptionDelimiter, QStringLiteral(";") },
        { PLTextOptionIncludeHeader, true },
        { PLTextOptionFieldMappings, QStringList { "PLTaskName", "PLTaskDuration", "PLTaskStart", "PLTaskFinish" } },
        { PLTextOptionTextEncoding, 4 } };
    const QByteArray exported = exportTextFileWithOptions(*project, exportOptions);
    ASSERT_FALSE(exported.isEmpty());
    const QString csv = folder.filePath(QStringLiteral("Bridge tasks.csv"));
    ASSERT_TRUE(writeFixtureFile(csv, exported));
    ASSERT_TRUE(openSheet(csv, true));

    const QString firstLine = QString::fromUtf8(exported.left(exported.indexOf("\r\n")));
    EXPECT_TRUE(sheet->tvDataPreview()->toPlainText().startsWith(firstLine));
    ASSERT_EQ(sheet->mapping().fileFields().size(), 4);
    for (const PLFieldMappingEntry& entry : sheet->mapping().fileFields())
        EXPECT_NE(entry.mappedField, nullptr) << entry.fieldName.toStdString();
    EXPECT_TRUE(sheet->btnOk()->isEnabled());

    const QString name = QStringLiteral("screen-text-import-sheet");
    const QImage grabbed = grabbedSheet(name);
    ASSERT_FALSE(grabbed.isNull());
    // Each mapped field's cell shows its pill in the selection colour.
    QTableView* fields = sheet->tvFileFields();
    const QColor base = fields->palette().color(QPalette::Base);
    for (int row = 0; row < 4; ++row) {
        const QRect cell = fields->visualRect(fields->model()->index(row, 1));
        EXPECT_TRUE(areaHoldsDrawing(grabbed, onImage(grabbed, fields->viewport(), cell), base, 40, name)) << row;
    }
    // The preview shows text.
    QPlainTextEdit* preview = sheet->tvDataPreview();
    const QRect text(0, 0, preview->viewport()->width(), preview->fontMetrics().height() * 2);
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, onImage(grabbed, preview->viewport(), text), preview->palette().color(QPalette::Base), 40, name));
    sheet->onButtonCancelClicked();
}

// File ▸ Import of a CSV file whose dates are written as 2025-03-31 opens the sheet with those fields read: no
// value is marked as left empty, and the line under the mapping, drawn on the window, names the date columns.
TEST_F(TextImportSheetScreen, IsoDatesAreNamedUnderTheMapping)
{
    const QString csv = folder.filePath(QStringLiteral("Dates.csv"));
    ASSERT_TRUE(writeFixtureFile(
        csv, "Name;Start;Finish\r\nSurvey;2025-03-03;2025-03-04 12:00\r\nPiers;2025-03-05T09:00;2025-03-07\r\n"));
    ASSERT_TRUE(openSheet(csv, false));

    EXPECT_TRUE(sheet->previewProblems().isEmpty());
    EXPECT_TRUE(sheet->lblPreviewProblems()->text().isEmpty());
    QLabel* line = sheet->lblPreviewIsoDates();
    ASSERT_TRUE(line->isVisible());
    for (qsizetype field : { 1, 2 })
        EXPECT_TRUE(line->text().contains(sheet->mapping().fileFields().at(field).mappedField->caption()));

    const QString name = QStringLiteral("screen-text-import-iso-dates");
    const QImage grabbed = grabbedSheet(name);
    ASSERT_FALSE(grabbed.isNull());
    // The line's text is drawn inside the sheet.
    EXPECT_TRUE(areaHoldsDrawing(
        grabbed, onImage(grabbed, line, line->rect()), sheet->palette().color(QPalette::Window), 40, name));
    sheet->onButtonCancelClicked();
}
