/*
 * Checks how the export options sheet turns its page, the current view and the user's choices into
 * a map of export options. The tests set the project's current view, open a sheet on one page,
 * drive its widgets and compare button states, field lists and the result of options(). The view
 * is set before the sheet is opened, because the same page offers different entries and fields
 * under different views. Clicks and signals are simulated where the sheet's reaction to the user
 * matters, and widget values are set directly elsewhere.
 */
#include "document/PLDocument.h"
#include "exchange/PLExportOptions.h"
#include "exchange/ui/PLExportPropsController.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "viewconfig/PLReportViewDisplayConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Sheet = PLExportPropsController;

// Googletest builds a new fixture for each test, so views, resources and display configs set in
// one test do not reach the next.
class ExportPropsSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        appendTask(project, QStringLiteral("Design"));
        appendTask(project, QStringLiteral("Build"));
        rebuildProject(project);
    }

    // The returned sheet points at the fixture's project and belongs to the caller, so it has to
    // be destroyed before the fixture is. haveSelection stands in for rows selected in the view
    // and defaults to false.
    std::unique_ptr<Sheet> open(int page, bool haveSelection = false)
    {
        auto sheet = std::make_unique<Sheet>(&project, haveSelection);
        sheet->selectPage(page);
        return sheet;
    }

    void showView(const QString& name) { project.setCurrentViewName(name); }

    // Must stay above project: members are initialised in declaration order, and the reference
    // below is bound through this document.
    PLDocument document;
    PLProject& project = *document.project();
};

} // namespace

// Compares whole option maps, so a page that writes an extra key fails just as one that leaves a
// key out.
TEST_F(ExportPropsSheet, EachPageMakesItsOptions)
{
    showView(QStringLiteral("PLTaskGantt"));
    struct Case
    {
        int page;
        QVariantMap expected;
    };
    const Case cases[] = {
        { Sheet::XMLPage,
            { { "FileExtension", "xml" }, { "ExportType", 0 }, { "EntryType", 0 }, { "FileFormat", 0 } } },
        { Sheet::ICalPage,
            { { "FileExtension", "ics" }, { "ExportType", 0 }, { "EntryType", 0 }, { "iCalTasks", 0 },
                { "iCalResources", -1 } } },
        { Sheet::OPMLPage, { { "FileExtension", "opml" }, { "ExportType", 0 }, { "EntryType", 0 } } },
        { Sheet::ImagePage, { { "FileExtension", "tiff" }, { "ExportType", 1 }, { "EntryType", 0 } } },
        { Sheet::PdfPage,
            { { "FileExtension", "pdf" }, { "ExportType", 1 }, { "EntryType", 0 },
                { "PLMappingInfoPdfPageLayout", 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        auto sheet = open(c.page);
        EXPECT_TRUE(sheet->okButton()->isEnabled());
        QVariantMap options = sheet->options();
        // Both maps are reduced to strings before comparing, so that an integer type differing
        // from the plain int in the table does not fail the test: 0 of either type becomes "0". A
        // value with no text is left as it is.
        for (auto it = options.begin(); it != options.end(); ++it)
            it.value() = it.value().toString().isEmpty() ? it.value() : QVariant(it.value().toString());
        QVariantMap expected;
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            expected.insert(it.key(), it.value().toString());
        EXPECT_EQ(options, expected);
    }

    // The image format and the PDF layout chosen.
    auto image = open(Sheet::ImagePage);
    // The format is looked up by its item data, 4, and not by its row, so reordering the list does
    // not break the test.
    image->imageFormatList()->setCurrentIndex(image->imageFormatList()->findData(4));
    EXPECT_EQ(image->options().value(PLExportOptionFileExtension), QStringLiteral("png"));
    auto pdf = open(Sheet::PdfPage);
    pdf->singlePageLayoutButton()->setChecked(true);
    // The page starts with layout 1, as the table above expects, so 2 shows that the button
    // changed the option.
    EXPECT_EQ(pdf->options().value(PLExportOptionPdfPageLayout).toInt(), 2);
}

// Follows one sheet through its defaults, typed settings, field changes and a page switch. The
// steps build on each other: the delimiter checks need the tab chosen first, and the last checks
// need the field list already altered.
TEST_F(ExportPropsSheet, TheTextPageExportsTheTableFieldsWithItsSettings)
{
    showView(QStringLiteral("PLTaskGantt"));
    auto sheet = open(Sheet::TextPage, true);
    const QStringList fields = sheet->exportFieldIdentifiers();
    ASSERT_FALSE(fields.isEmpty());
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    EXPECT_TRUE(sheet->addButton()->isEnabled());
    EXPECT_FALSE(sheet->removeButton()->isEnabled());
    EXPECT_TRUE(sheet->entriesButton(3)->isEnabled()) << "rows were selected";
    // A field is either exported or available, never in both lists.
    for (const QString& field : sheet->availableFieldIdentifiers())
        EXPECT_FALSE(fields.contains(field)) << field.toStdString();

    // Defaults: header, ";", UTF-8, the fields in table order with display columns as their fields.
    QVariantMap options = sheet->options();
    EXPECT_EQ(options.value(PLExportOptionFileExtension), QStringLiteral("csv"));
    EXPECT_EQ(options.value(PLTextOptionIncludeHeader), true);
    EXPECT_EQ(options.value(PLTextOptionDelimiter), QStringLiteral(";"));
    EXPECT_EQ(options.value(PLTextOptionTextEncoding).toLongLong(), 4);
    // The expected mapping is derived from the sheet's own field list, so it keeps the table
    // order. replaceInStrings swaps text inside the entries, so PLTaskNameForDisclosure becomes
    // PLTaskName while its position stays the same.
    QStringList mapped = fields;
    // Display-only columns are written as the fields they show.
    mapped.replaceInStrings(QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskName"));
    mapped.replaceInStrings(QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskDuration"));
    EXPECT_EQ(options.value(PLTextOptionFieldMappings).toStringList(), mapped);
    // Settings left untouched are absent from the map, not present with an empty value.
    for (const QString& key : { PLTextOptionQualifier, PLTextOptionDateOrder, PLTextOptionDateDelimiter,
             PLTextOptionTimeDelimiter, PLTextOptionDecimalSymbol })
        EXPECT_FALSE(options.contains(key)) << key.toStdString();

    // Tab, other delimiter, advanced settings typed.
    sheet->delimiterList()->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to make the sheet react.
    Q_EMIT sheet->delimiterList()->activated(0);
    EXPECT_EQ(sheet->options().value(PLTextOptionDelimiter), QStringLiteral("\t"));
    EXPECT_FALSE(sheet->otherDelimiterField()->isEnabled());
    sheet->delimiterList()->setCurrentIndex(4);
    Q_EMIT sheet->delimiterList()->activated(4);
    EXPECT_TRUE(sheet->otherDelimiterField()->isEnabled());
    // The field for another delimiter starts with the one chosen before, here the tab from row 0.
    EXPECT_EQ(sheet->otherDelimiterField()->text(), QStringLiteral("\t"));
    sheet->otherDelimiterField()->setText(QStringLiteral("|"));
    sheet->qualifierField()->setText(QStringLiteral("'"));
    sheet->decimalSymbolField()->setText(QStringLiteral(","));
    // Moves to a different one of the first three rows, whatever the default is: 0 goes to 1, and
    // 2 wraps round to 0.
    sheet->dateOrderList()->setCurrentIndex((sheet->dateOrderList()->currentIndex() + 1) % 3);
    options = sheet->options();
    EXPECT_EQ(options.value(PLTextOptionDelimiter), QStringLiteral("|"));
    EXPECT_EQ(options.value(PLTextOptionQualifier), QStringLiteral("'"));
    EXPECT_EQ(options.value(PLTextOptionDecimalSymbol), QStringLiteral(","));
    EXPECT_TRUE(options.contains(PLTextOptionDateOrder));

    // Adding and removing fields; the removed ones go back in title order.
    const QString firstAvailable = sheet->availableFieldIdentifiers().value(0);
    sheet->addAvailableFieldsAtRows({ 0 });
    EXPECT_EQ(sheet->exportFieldIdentifiers().last(), firstAvailable);
    // Row 0 still holds the first original field, because the field added above went to the end.
    sheet->removeExportFieldsAtRows({ 0 });
    EXPECT_TRUE(sheet->availableFieldIdentifiers().contains(fields.first()));
    EXPECT_FALSE(sheet->exportFieldIdentifiers().contains(fields.first()));

    // Switching pages starts the text page afresh.
    sheet->selectPage(Sheet::XMLPage);
    sheet->selectPage(Sheet::TextPage);
    EXPECT_EQ(sheet->exportFieldIdentifiers(), fields);
    EXPECT_EQ(sheet->options().value(PLTextOptionDelimiter), QStringLiteral(";"));
}

// With no fields left, the text page is refused twice: the OK button is disabled, and
// validateProps() returns false.
TEST_F(ExportPropsSheet, WithoutFieldsTheTextPageRefusesOKUntilAnotherPage)
{
    showView(QStringLiteral("PLTaskSheet"));
    auto sheet = open(Sheet::TextPage);
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    sheet->fieldList()->selectAll();
    EXPECT_TRUE(sheet->removeButton()->isEnabled());
    QTest::mouseClick(sheet->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->exportFieldIdentifiers().isEmpty());
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    EXPECT_FALSE(sheet->validateProps());
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    // A disabled button ignores clicks, so it is enabled by force. The click then reaches the
    // sheet, and the missing finished signal shows that the sheet itself refuses to close.
    sheet->okButton()->setEnabled(true);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(finished.size(), 0) << "the sheet stays";
    // The XML page enables OK again.
    QTest::mouseClick(sheet->segmentButton(Sheet::XMLPage), Qt::LeftButton);
    EXPECT_EQ(sheet->currentPage(), Sheet::XMLPage);
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    EXPECT_TRUE(sheet->validateProps());
}

TEST_F(ExportPropsSheet, TheEntriesChoiceFollowsThePageAndTheView)
{
    struct Case
    {
        const char* view;
        int page;
        bool haveSelection;
        // Expected enabled states of entry buttons 0, 1 and 3, in that order.
        bool all, visible, selected;
        // Number of the entry button that must be checked on opening, in the same numbering as
        // entriesButton().
        int chosen;
    };
    // The rows vary one condition at a time where they can. The iCalendar page with a selection
    // enables all three buttons in the Gantt view but only the first in the resource sheet. On the
    // image page only button 1 is enabled and it is checked, even though rows are selected.
    const Case cases[] = {
        { "PLTaskGantt", Sheet::XMLPage, true, true, false, false, 0 },
        { "PLTaskGantt", Sheet::OPMLPage, true, true, false, false, 0 },
        { "PLTaskGantt", Sheet::TextPage, false, true, true, false, 0 },
        { "PLTaskGantt", Sheet::ICalPage, true, true, true, true, 0 },
        { "PLResourceSheet", Sheet::ICalPage, true, true, false, false, 0 },
        { "PLResourceSheet", Sheet::TextPage, true, true, true, true, 0 },
        { "PLTaskGantt", Sheet::ImagePage, true, false, true, false, 1 },
        { "PLTaskGantt", Sheet::PdfPage, false, false, true, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " page " + std::to_string(c.page));
        showView(QLatin1String(c.view));
        auto sheet = open(c.page, c.haveSelection);
        EXPECT_EQ(sheet->entriesButton(0)->isEnabled(), c.all);
        EXPECT_EQ(sheet->entriesButton(1)->isEnabled(), c.visible);
        EXPECT_EQ(sheet->entriesButton(3)->isEnabled(), c.selected);
        EXPECT_TRUE(sheet->entriesButton(c.chosen)->isChecked());
    }
    // A resource view's text export writes resources.
    showView(QStringLiteral("PLResourceSheet"));
    // The task views in the first test give 0 for this option.
    EXPECT_EQ(open(Sheet::TextPage)->options().value(PLExportOptionEntryType).toInt(), 1);
}

// Covers two views at the edges: one that already exports its whole field list, and one that
// leaves most pages disabled.
TEST_F(ExportPropsSheet, ViewsWithoutTablesOrEntryKind)
{
    // The Kanban board offers every task field and nothing to add.
    showView(QStringLiteral("PLKanbanView"));
    auto kanban = open(Sheet::TextPage);
    EXPECT_EQ(kanban->exportFieldIdentifiers().size(), qsizetype(project.taskColumns()->sortedColumns().size()));
    EXPECT_TRUE(kanban->availableFieldIdentifiers().isEmpty());
    EXPECT_FALSE(kanban->addButton()->isEnabled());

    // The report has no entry kind: no text, image or PDF page, and the command's page falls back to none.
    auto config
        = PLContentViewDisplayConfig::create<PLReportViewDisplayConfig>(QStringLiteral("PLReportView"), &project);
    project.setDisplayConfig(config, QStringLiteral("PLReportView"));
    showView(QStringLiteral("PLReportView"));
    auto report = open(Sheet::ImagePage);
    for (int page : { int(Sheet::TextPage), int(Sheet::ImagePage), int(Sheet::PdfPage) })
        EXPECT_FALSE(report->segmentButton(page)->isEnabled()) << page;
    EXPECT_TRUE(report->segmentButton(Sheet::XMLPage)->isEnabled());
    // The image page was asked for but is disabled here, so the sheet opens with no page and does
    // not pick another one.
    EXPECT_EQ(report->currentPage(), Sheet::NoPage);
    // No format chosen writes nothing: OK waits.
    EXPECT_FALSE(report->okButton()->isEnabled());
}

// Of the three resources only Zoe qualifies: Idle is a work resource without an assignment, and
// Concrete is assigned but is a material.
TEST_F(ExportPropsSheet, TheICalendarPageListsWorkResourcesWithAssignments)
{
    auto worker = appendResource(project, QStringLiteral("Zoe"), PLResourceType::Work);
    appendResource(project, QStringLiteral("Idle"), PLResourceType::Work);
    appendResource(project, QStringLiteral("Concrete"), PLResourceType::Material);
    project.assignResourcesToTasks({ QStringLiteral("Zoe"), QStringLiteral("Concrete") }, { project.tasks().value(1) });
    auto sheet = open(Sheet::ICalPage);
    QStringList items;
    for (int i = 0; i < sheet->resourceList()->count(); ++i)
        items.append(sheet->resourceList()->itemText(i));
    // The first label is taken from the list itself, so its wording is not checked. Row 1 has no
    // text, which puts the first resource at row 2.
    EXPECT_EQ(items, QStringList({ sheet->resourceList()->itemText(0), QString(), QStringLiteral("Zoe") }));
    sheet->resourceList()->setCurrentIndex(2);
    // The option carries the resource's ID, not its row or name. Before a choice is made it is -1,
    // as in the first test.
    EXPECT_EQ(sheet->options().value(PLExportOptionICalResources).toLongLong(), int64_t(worker->ID()));
}

TEST_F(ExportPropsSheet, FieldsDraggedOutOfTheListGoBackAfterAMoveInside)
{
    showView(QStringLiteral("PLTaskSheet"));
    auto sheet = open(Sheet::TextPage);
    sheet->resize(600, 500);
    const QStringList fields = sheet->exportFieldIdentifiers();
    // Row 2 is moved below, so at least three fields are needed.
    ASSERT_GE(fields.size(), 3);

    // A move inside the list (as its internal drop makes it: the row taken out and put back elsewhere).
    auto* model = qobject_cast<QStandardItemModel*>(sheet->fieldList()->model());
    ASSERT_NE(model, nullptr);
    // takeRow hands the row's items to the caller and insertRow gives them back to the model, so
    // nothing is lost. Fields a, b, c become c, a, b.
    model->insertRow(0, model->takeRow(2));
    const QStringList moved = sheet->exportFieldIdentifiers();
    ASSERT_EQ(moved.value(0), fields.value(2));

    // Let go inside the list: nothing leaves.
    EXPECT_FALSE(sheet->fieldDragEnded(sheet->fieldList()->rect().center(), { 0 }));
    EXPECT_EQ(sheet->exportFieldIdentifiers(), moved);
    // Let go outside: the dragged field (the moved one) goes back among the available fields.
    EXPECT_TRUE(sheet->fieldDragEnded(QPoint(-20, -20), { 0 }));
    EXPECT_FALSE(sheet->exportFieldIdentifiers().contains(fields.value(2)));
    EXPECT_EQ(sheet->exportFieldIdentifiers().size(), fields.size() - 1);
    EXPECT_TRUE(sheet->availableFieldIdentifiers().contains(fields.value(2)));
    // Another table's rows are not the sheet's to remove.
    QListView other;
    // The request is refused by the view it comes from: row 0 exists in the sheet's own list, yet
    // the field count stays the same.
    EXPECT_FALSE(sheet->shouldDeleteItemsAtIndexes(&other, { 0 }));
    EXPECT_EQ(sheet->exportFieldIdentifiers().size(), fields.size() - 1);
}
