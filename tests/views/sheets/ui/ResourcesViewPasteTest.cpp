/*
 * Pastes copied resources, cell values, column values and text into the resource sheet. A copy has
 * two halves that must fit together: the data on the sheet's clipboard and the list of copied
 * items in the document controller. copyResources() and copyValues() set both, and some tests then
 * make the halves disagree to show which one decides. paste() runs the command, with tag 0 for the
 * selection and 1 for below it, and settles before names are compared.
 */
#include "ResourceSheetFixture.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"

#include <optional>

namespace {

const QString kName = QStringLiteral("PLResourceName");
const QString kGroup = QStringLiteral("PLResourceGroup");

/// One copied row of resource values: (column, value) pairs.
std::shared_ptr<PLEntryPasteboardData> resourceValues(const QList<std::pair<QString, QVariant>>& values)
{
    auto record = std::make_shared<PLEntryPasteboardData>();
    record->setEntryType(PLEntryType::Resource);
    for (const auto& [column, value] : values) {
        auto data = std::make_shared<PLColumnPasteboardData>();
        data->setColumnIdentifier(column);
        data->setValue(value);
        // columnData() gives access to the record's own list, so appending here fills the record.
        record->columnData().append(data);
    }
    return record;
}

class ResourceSheetPaste : public ResourceSheetTest
{
protected:
    /// The clipboard after copying the resources' rows.
    void copyResources(const QList<std::shared_ptr<PLResource>>& resources)
    {
        QStringList references;
        // The controller's list outlives a single copy, so it is emptied first; otherwise items of
        // an earlier copy would stay in it.
        controller.cutedOrCopyedItems().clear();
        for (const auto& resource : resources) {
            controller.cutedOrCopyedItems().append(resource);
            references << resource->pasteboardIdentifier();
        }
        sheet->clipboard.clear();
        // One reference to a line, in the same order as the controller's list.
        sheet->clipboard.setData(PLResourcePBoardType, references.join(u'\n').toUtf8());
        // The plain text beside the references is what a paste falls back on when the references
        // match nothing copied here.
        sheet->clipboard.setText(QStringLiteral("copied"));
    }
    /// The clipboard after copying cells or columns of the resources' rows.
    void copyValues(const PLEntryPasteboardData::Payload& rows, const QList<std::shared_ptr<PLResource>>& from,
        const QString& type = PLGridCellValuesPBoardType)
    {
        // The list may be shorter than the rows. Row and resource belong together by position,
        // which decides the type of a resource that a paste appends.
        controller.cutedOrCopyedItems().clear();
        for (const auto& resource : from)
            controller.cutedOrCopyedItems().append(resource);
        // Clearing removes references and text of an earlier copy, which would otherwise compete
        // with the values.
        sheet->clipboard.clear();
        sheet->clipboard.setData(type, PLEntryPasteboardData::archivedPayload(rows));
    }
    void paste(int64_t tag = 0)
    {
        sheet->run(PLCommandId::Paste, tag);
        settle();
    }
    void undo()
    {
        document.undoManager()->undo();
        settle();
    }
    const QStringList start { QStringLiteral("Anna"), QStringLiteral("Beton"), QStringLiteral("Fee") };
};

} // namespace

TEST_F(ResourceSheetPaste, CopiedResourcesArePastedAtTheSelectionOrBelowIt)
{
    copyResources({ anna });
    // Row 2 is Fee. The copy takes index 2 and Fee moves to 3.
    sheet->selectTheRows(PLIndexSet(2));
    ASSERT_TRUE(sheet->enabled(PLCommandId::Paste));
    paste();
    ASSERT_EQ(project.visibleResources().size(), 4);
    EXPECT_EQ(names().at(3), QStringLiteral("Fee"));
    const auto copy = project.visibleResources().at(2);
    EXPECT_NE(copy->uid(), anna->uid());
    // The space after the name shows that something was added to it to keep it unique.
    EXPECT_TRUE(copy->name().startsWith(QStringLiteral("Anna ")));
    // The pasted copies are selected.
    EXPECT_EQ(sheet->selectedEntries(), PLIndexSet(2));
    undo();
    EXPECT_EQ(names(), start);

    // Paste Below with the last resource selected appends.
    sheet->selectTheRows(PLIndexSet(2));
    // Tag 1 puts the copy after the selected row: index 3, where tag 0 gave index 2.
    paste(1);
    EXPECT_EQ(project.visibleResources().size(), 4);
    EXPECT_TRUE(names().at(3).startsWith(QStringLiteral("Anna ")));
}

TEST_F(ResourceSheetPaste, ReferencesOfAnotherProgramPasteItsText)
{
    // Anna stays in the controller's list while the reference on the clipboard is replaced below.
    // The paste must therefore compare the references and not just take the listed items.
    copyResources({ anna });
    // Another program wrote the clipboard since: its references name nothing copied here.
    sheet->clipboard.setData(PLResourcePBoardType, QByteArrayLiteral("{other}|7"));
    QString sheetText;
    sheet->runResourcePasteSheet = [&sheetText](const QString& text, PLResourcesView&) { sheetText = text; };
    paste();
    EXPECT_EQ(names(), start);
    EXPECT_EQ(sheetText, QStringLiteral("copied"));
}

TEST_F(ResourceSheetPaste, TextGoesToTheInstalledPasteSheetForResources)
{
    // The program installs the exchange's paste sheet at start; a sheet made then hands it the text.
    struct Call
    {
        QString text;
        PLGridView* view = nullptr;
        bool resources = false;
    };
    std::optional<Call> call;
    // The hook is static and so shared by the grid views of the whole program. It is kept to be
    // put back, as the replacement refers to a local variable of this test.
    const auto installed = PLGridView::runTextPasteSheet;
    PLGridView::runTextPasteSheet = [&call](const QString& text, PLProject*, PLGridView* view, bool resources) {
        call = Call { text, view, resources };
    };
    // A new sheet is needed because the hook is picked up on construction, and the fixture's sheet
    // was made before this one was set.
    auto withSheet = std::make_unique<ResourceTestSheet>(&document);
    ASSERT_TRUE(withSheet->runResourcePasteSheet);
    withSheet->runResourcePasteSheet(QStringLiteral("Crew\t2"), *withSheet);
    PLGridView::runTextPasteSheet = installed;
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->text, QStringLiteral("Crew\t2"));
    EXPECT_EQ(call->view, withSheet.get());
    EXPECT_TRUE(call->resources);
    // Without it, a sheet takes no text.
    EXPECT_FALSE(ResourceTestSheet(&document).runResourcePasteSheet);
}

TEST_F(ResourceSheetPaste, OneRowOfValuesGoesIntoEverySelectedResourceWithUniqueNames)
{
    // One record for three selected resources: its values are repeated for each of them, unlike
    // several records, which are dealt out row by row.
    copyValues({ resourceValues({ { kName, QStringLiteral("Crew") }, { kGroup, QStringLiteral("Site") },
                   // Read-only and unknown fields are never written, whoever wrote the clipboard.
                   { QStringLiteral("PLResourceId"), 42 }, { QStringLiteral("PLNoSuchField"), 1 } }) },
        { anna });
    PLIndexSet all(0);
    all.add(1);
    all.add(2);
    sheet->selectTheRows(all);
    paste();
    // Resources are assigned by name: the three names stay apart.
    const QStringList pasted = names();
    // The first resource gets the plain name; the next two find it taken and get an addition.
    EXPECT_EQ(pasted.at(0), QStringLiteral("Crew"));
    EXPECT_TRUE(pasted.at(1).startsWith(QStringLiteral("Crew ")));
    EXPECT_TRUE(pasted.at(2).startsWith(QStringLiteral("Crew ")));
    EXPECT_NE(pasted.at(1), pasted.at(2));
    for (const auto& resource : project.visibleResources())
        EXPECT_EQ(resource->group(), QStringLiteral("Site"));
    EXPECT_EQ(anna->resourceId(), 0);
    // The paste has to leave its working state behind: the flag for several resources off,
    // notification on and no undo group open. An open group would draw later edits into the same
    // step.
    EXPECT_FALSE(project.isMultipleResources());
    EXPECT_TRUE(project.notify());
    EXPECT_EQ(document.undoManager()->groupingLevel(), 0);
    // The whole paste is one undo step.
    undo();
    EXPECT_EQ(names(), start);
    EXPECT_TRUE(anna->group().isEmpty());
}

TEST_F(ResourceSheetPaste, FiveRowsOfColumnsOntoTwoResourcesAppendTheRest)
{
    // These two supply the types for the fourth and fifth payload row, Material and Cost.
    const auto extra1 = appendResource(project, QStringLiteral("M"), PLResourceType::Material);
    const auto extra2 = appendResource(project, QStringLiteral("K"), PLResourceType::Cost);
    project.applyResourceFilter();
    settle();
    PLEntryPasteboardData::Payload rows;
    for (int i = 0; i < 5; ++i)
        rows.append(resourceValues({ { kName, QStringLiteral("R%1").arg(i) } }));
    // Copied from five resources of these types; the payload has no sixth.
    copyValues(rows, { anna, beton, fee, extra1, extra2 }, PLGridColumnValuesPBoardType);
    PLIndexSet two(0);
    two.add(1);
    sheet->selectTheRows(two);
    // Five resources: the three of the fixture and the two extra ones.
    const qsizetype before = project.visibleResources().size();
    paste();
    // Two of the five rows overwrite the selected resources, so three are left to append, at index
    // 5, 6 and 7.
    ASSERT_EQ(project.visibleResources().size(), before + 3);
    EXPECT_EQ(anna->name(), QStringLiteral("R0"));
    EXPECT_EQ(beton->name(), QStringLiteral("R1"));
    const auto& all = project.visibleResources();
    EXPECT_EQ(all.at(before)->name(), QStringLiteral("R2"));
    // Payload row 2 belongs to the third copied resource, Fee, and takes its type. Rows 3 and 4
    // take theirs from the extra resources in the same way.
    EXPECT_EQ(all.at(before)->type(), PLResourceType::Cost);
    EXPECT_EQ(all.at(before + 1)->type(), PLResourceType::Material);
    EXPECT_EQ(all.at(before + 2)->type(), PLResourceType::Cost);
    undo();
    EXPECT_EQ(project.visibleResources().size(), before);
    EXPECT_EQ(anna->name(), QStringLiteral("Anna"));

    // A payload with more rows than copied resources (another program's) makes work resources.
    copyValues(rows, { anna }, PLGridColumnValuesPBoardType);
    sheet->selectTheRows(PLIndexSet(0));
    paste();
    // One row is selected, so R0 overwrites Anna and R1 to R4 are appended: 5 + 4 = 9. The last
    // one, at index 8, has no copied resource at its position and becomes a work resource.
    ASSERT_EQ(project.visibleResources().size(), before + 4);
    EXPECT_EQ(project.visibleResources().at(before + 3)->type(), PLResourceType::Work);
}

TEST_F(ResourceSheetPaste, PasteBelowOfTwoRowsInsertsTwoWorkResourcesAfterTheSelection)
{
    copyValues(
        { resourceValues({ { kName, QStringLiteral("X") } }), resourceValues({ { kName, QStringLiteral("Y") } }) },
        { fee, fee }, PLGridColumnValuesPBoardType);
    // Beton in row 1 is selected, so X and Y go to index 2 and 3 and Fee moves to 4.
    sheet->selectTheRows(PLIndexSet(1));
    paste(1);
    EXPECT_EQ(names(),
        (QStringList { QStringLiteral("Anna"), QStringLiteral("Beton"), QStringLiteral("X"), QStringLiteral("Y"),
            QStringLiteral("Fee") }));
    EXPECT_EQ(project.visibleResources().at(2)->type(), PLResourceType::Work);
    EXPECT_EQ(project.visibleResources().at(3)->type(), PLResourceType::Work);
    undo();
    EXPECT_EQ(names(), start);
}

TEST_F(ResourceSheetPaste, ValuesOfTasksAndTextWithoutThePasteSheetAreNotPasted)
{
    // The payload below is marked as resource values, but the copied item is a task. Paste is
    // disabled, so the copied items count and not just the mark in the payload.
    auto task = PLTask::taskWithProject(&project);
    controller.cutedOrCopyedItems() = { task };
    sheet->clipboard.clear();
    sheet->clipboard.setData(PLGridCellValuesPBoardType,
        PLEntryPasteboardData::archivedPayload({ resourceValues({ { kName, QStringLiteral("T") } }) }));
    sheet->selectTheRows(PLIndexSet(0));
    EXPECT_FALSE(sheet->enabled(PLCommandId::Paste));
    sheet->clipboard.clear();
    sheet->clipboard.setText(QStringLiteral("Gus\t1"));
    EXPECT_FALSE(sheet->enabled(PLCommandId::Paste));
    // An empty callback is enough: the command is enabled because one is installed, whatever it
    // does. Nothing is run here, so the names stay.
    sheet->runResourcePasteSheet = [](const QString&, PLResourcesView&) {};
    EXPECT_TRUE(sheet->enabled(PLCommandId::Paste));
    EXPECT_EQ(names(), start);
}
