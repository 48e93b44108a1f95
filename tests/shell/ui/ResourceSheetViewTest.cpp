/*
 * Tests the resource sheet inside a document window: its rows and table, its printed pages and its
 * current cell when it is empty. The project's resources are set up and filtered before the window
 * opens, and the sheet is then reached through the controller's showView(). Printing is checked by
 * its result: the view is written to a PDF file and the text is read back with the pdftotext tool.
 * Where that tool is missing, the printing part is skipped.
 */
#include "DocumentWindowTestSupport.h"
#include "grid/cells/PLTextGridCell.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintTableView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "views/sheets/ui/PLResourcesView.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Returns an empty string when the tool is missing, fails or takes longer than a minute. A check
// that a name is absent therefore needs another beside it that finds a name.
QString pdfText(const QString& pdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess process;
    // The dash makes pdftotext write to its standard output and not to a file.
    process.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(DocumentWindowTest, TheResourceSheetViewShowsTheResourcesAndPrintsThem)
{
    PLProject& owner = project();
    // The generated project's own resources go first, so the three added here are the only rows
    // and have the IDs 1 to 3.
    owner.removeAllResources();
    for (const char* name : { "Quentin", "Rosalind", "Siegfried" }) {
        auto resource = PLResource::resourceWithProject(&owner);
        resource->setName(QString::fromLatin1(name));
        resource->setIsNull(false);
        owner.addResource(resource);
    }
    owner.applyResourceFilter();
    openWindow();
    controller()->showView(5);
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLResourceSheet"));
    auto* sheet = dynamic_cast<PLResourcesView*>(currentView()->leftView());
    ASSERT_TRUE(sheet);
    QApplication::processEvents();
    EXPECT_EQ(sheet->entryCount(), 3u);
    EXPECT_EQ(sheet->displayConfig(), project().currentConfig());
    EXPECT_EQ(sheet->currentTableName(), QStringLiteral("ResourceTableEntryColumns"));

    // The sheet prints as a table; the ID range counts resources from 1.
    const std::unique_ptr<PLPrintView> printed = currentView()->printView();
    auto* table = dynamic_cast<PLPrintTableView*>(printed.get());
    ASSERT_TRUE(table);
    // Placed after the checks that need no tool, so those run on every machine.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    auto settings = std::make_shared<PLPrintInfo>(document.get());
    table->setConfig(settings);
    QTemporaryDir folder;
    const QString all = folder.filePath(QStringLiteral("all.pdf"));
    QString error;
    ASSERT_TRUE(writePrintPdf(*table, all, &error)) << error.toStdString();
    const QString text = pdfText(all);
    for (const char* name : { "Quentin", "Rosalind", "Siegfried" })
        EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << text.toStdString();

    // The same settings object serves the second print. The range includes both ends: 2 to 3 keeps
    // Rosalind and Siegfried and drops Quentin, who has ID 1.
    settings->setPrintEntryRange(PLPrintEntryRangeType::IdRange);
    settings->setPrintRangeIdFrom(2);
    settings->setPrintRangeIdTo(3);
    const std::unique_ptr<PLPrintView> range = currentView()->printView();
    ASSERT_TRUE(range);
    range->setConfig(settings);
    const QString part = folder.filePath(QStringLiteral("range.pdf"));
    ASSERT_TRUE(writePrintPdf(*range, part, &error)) << error.toStdString();
    const QString rangeText = pdfText(part);
    EXPECT_FALSE(rangeText.contains(QStringLiteral("Quentin"))) << rangeText.toStdString();
    EXPECT_TRUE(rangeText.contains(QStringLiteral("Rosalind"))) << rangeText.toStdString();
    EXPECT_TRUE(rangeText.contains(QStringLiteral("Siegfried"))) << rangeText.toStdString();
}

// A sheet shown by its key (F7 here) shows its current cell in the first editable column of its first row when
// nothing is selected in it: the names typed at once make resources.
TEST_F(DocumentWindowTest, AnEmptySheetShownByItsKeyHasItsCurrentCellInTheFirstEditableColumn)
{
    project().removeAllResources();
    project().applyResourceFilter();
    openWindow();
    controller()->showView(5);
    auto* sheet = dynamic_cast<PLResourcesView*>(currentView()->leftView());
    ASSERT_TRUE(sheet);
    QApplication::processEvents();
    int64_t editable = 0;
    // Looks for the column as a user would, from the left. If columns 0 and 1 were fixed and
    // column 2 editable, the result would be 2 and the expected cell (2, 0).
    while (uint64_t(editable) < sheet->columnCount() && !sheet->dataCellAtIndex(uint64_t(editable))->isEditable())
        ++editable;
    // The loop also ends when no column is editable; the test stops here in that case.
    ASSERT_LT(editable, int64_t(sheet->columnCount()));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { editable, 0 }));
    // The current cell alone isn't enough: typing reaches the sheet only if it also has the
    // keyboard focus.
    EXPECT_EQ(window->focusWidget(), sheet);
}
