#include "ResourceSheetFixture.h"
#include "controls/ui/PLAlternateMenu.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/ui/PLGridCellPopUps.h"
#include "model/project/PLDeleteWarningPresenter.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kEntryTable = QStringLiteral("ResourceTableEntryColumns");
const QString kSheetView = QStringLiteral("PLResourceSheet");

/// The column of a sheet with the identifier.
uint64_t columnOf(const PLGridView& sheet, const char* identifier)
{
    return sheet.indexOfColumnWithIdentifier(QString::fromLatin1(identifier));
}

} // namespace

TEST_F(ResourceSheetTest, ReloadShowsTheResourcesThenAHundredEmptyRows)
{
    ASSERT_EQ(sheet->rowCount(), 103u);
    EXPECT_EQ(sheet->entryCount(), 3u);
    EXPECT_EQ(sheet->resourceAtRow(0), anna.get());
    EXPECT_EQ(sheet->resourceAtRow(2), fee.get());
    EXPECT_EQ(sheet->resourceAtRow(3), nullptr);
    // The work style's table height is the default height of the empty rows.
    const auto work = project.styleManager()->standardStyleWithName(QStringLiteral("PLResourceTypeWork"));
    ASSERT_TRUE(work);
    const uint64_t standard = uint64_t(std::ceil(work->minimumTableRowHeight()));
    EXPECT_EQ(sheet->defaultRowHeight(), standard);
    EXPECT_EQ(sheet->rowInfos().at(50).scaledRowHeight, uint64_t(sheet->scaledDefaultRowHeight()));
    EXPECT_EQ(sheet->rowInfos().at(0).rowIndex, 0u);
    EXPECT_EQ(sheet->rowInfos().at(2).rowIndex, 0u);

    // A custom height of this table in this view counts, raised to the row's minimum; another table's not.
    beton->setCustomRowHeight(60, kEntryTable, kSheetView, false, false);
    fee->setCustomRowHeight(1, kEntryTable, kSheetView, false, false);
    anna->setCustomRowHeight(80, QStringLiteral("ResourceTableCostColumns"), kSheetView, false, false);
    sheet->reloadData();
    const std::vector<PLRowInfo>& rows = sheet->rowInfos();
    EXPECT_EQ(rows.at(1).rowHeight, 60u);
    EXPECT_EQ(rows.at(1).scaledRowHeight, 60u);
    EXPECT_EQ(rows.at(2).rowHeight, rows.at(2).minimumRowHeight());
    EXPECT_LT(rows.at(0).rowHeight, 80u);
    // The rows lie one after the other with their grid lines.
    EXPECT_EQ(rows.at(2).rowOriginY, rows.at(1).rowOriginY + rows.at(1).scaledRowHeight + sheet->horizontalLineWidth());

    // Notes wrap: a long note makes its row taller than one line.
    anna->setNotes(QString(400, u'x').replace(QLatin1Char('x'), QStringLiteral("word ")));
    sheet->displayConfig()->setCurrentTableName(kEntryTable);
    sheet->reloadData();
    const uint64_t oneLine = sheet->rowInfos().at(0).rowHeight;
    auto notesColumn = project.resourceColumns()->columnWithIdentifier(QStringLiteral("PLResourceNotes"));
    ASSERT_TRUE(notesColumn);
    sheet->addColumn(notesColumn, 2);
    QCoreApplication::processEvents();
    sheet->reloadData();
    EXPECT_GT(sheet->rowInfos().at(0).rowHeight, oneLine);
}

TEST_F(ResourceSheetTest, NewResourcesGoWhereTheSelectionSaysAndAreEditedAtOnce)
{
    sheet->show();
    // Below the last resource: the new last row.
    sheet->selectTheRows(PLIndexSet(2));
    sheet->run(PLCommandId::CreateNewMaterialResource, 1);
    settle();
    ASSERT_EQ(project.visibleResources().size(), 4);
    EXPECT_EQ(project.visibleResources().at(3)->type(), PLResourceType::Material);
    EXPECT_TRUE(sheet->isEditing());
    EXPECT_EQ(sheet->focusedCell().y, 3);
    EXPECT_EQ(sheet->focusedCell().x, int64_t(columnOf(*sheet, "PLResourceName")));
    sheet->abortEditing();

    // Above the first: the new first row.
    sheet->selectTheRows(PLIndexSet(0));
    sheet->run(PLCommandId::CreateNewCostResource);
    settle();
    EXPECT_EQ(project.visibleResources().at(0)->type(), PLResourceType::Cost);
    EXPECT_EQ(names().at(1), QStringLiteral("Anna"));
    sheet->abortEditing();

    // A cell in the first empty row, below: one work resource fills that row, the new one follows it.
    const uint64_t count = sheet->entryCount();
    sheet->selectTheCell(count);
    sheet->run(PLCommandId::CreateNewWorkResource, 1);
    ASSERT_EQ(uint64_t(project.visibleResources().size()), count + 2);
    EXPECT_EQ(sheet->focusedCell().y, int64_t(count + 1));
    sheet->abortEditing();

    // Each command is one undo step, the work resource that filled the gap with it.
    settle();
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(uint64_t(project.visibleResources().size()), count);
}

TEST(ResourceSheetNewProject, TheFirstResourceGoesIntoRowZeroWithItsEditorOpen)
{
    PLDocumentController controller;
    PLDocument document;
    ResourceTestSheet sheet(&document);
    EXPECT_EQ(sheet.entryCount(), 0u);
    EXPECT_EQ(sheet.rowCount(), 100u);
    sheet.show();
    sheet.run(PLCommandId::CreateNewWorkResource);
    ASSERT_EQ(document.project()->visibleResources().size(), 1);
    EXPECT_EQ(document.project()->visibleResources().at(0)->type(), PLResourceType::Work);
    EXPECT_FALSE(document.project()->visibleResources().at(0)->name().isEmpty());
    EXPECT_TRUE(sheet.isEditing());
    EXPECT_EQ(sheet.focusedCell().y, 0);
    // The info column is read-only: the editor opens in the name column.
    EXPECT_EQ(sheet.focusedCell().x, int64_t(columnOf(sheet, "PLResourceName")));
}

TEST_F(ResourceSheetTest, TypingIntoAnEmptyRowBelowMakesTheWorkResourcesUpToIt)
{
    // Two resources: row 6 is the fifth empty row.
    project.removeResourcesWithoutAsking({ fee });
    settle();
    ASSERT_EQ(sheet->entryCount(), 2u);
    sheet->show();
    sheet->setFocus();
    sheet->selectCellAtRow(6, columnOf(*sheet, "PLResourceName"), false);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z"));
    QApplication::sendEvent(sheet.get(), &key);
    ASSERT_TRUE(sheet->isEditing());
    QTest::keyClicks(sheet->currentEditor(), QStringLiteral("ora"));
    QTest::keyClick(sheet->currentEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(project.visibleResources().size(), 7);
    for (int row = 2; row <= 6; ++row)
        EXPECT_EQ(project.visibleResources().at(row)->type(), PLResourceType::Work) << row;
    EXPECT_EQ(project.visibleResources().at(6)->name(), QStringLiteral("Zora"));
}

// A double click on an empty row makes its resource and edits its name with the default name selected: the
// name typed replaces "Resource", as a name typed into a new task row does.
TEST_F(ResourceSheetTest, ANameTypedAfterADoubleClickOnAnEmptyRowReplacesTheDefaultName)
{
    sheet->show();
    const uint64_t name = columnOf(*sheet, "PLResourceName");
    struct Case
    {
        uint64_t row;
        const char* typed;
        qsizetype resources;
    };
    for (const Case& c : { Case { 3, "Alice Planner", 4 }, Case { 6, "Bob", 7 } }) {
        SCOPED_TRACE(c.row);
        sheet->setFocus();
        sheet->mouseDown(sheet->rectForCellAtRow(c.row, name).center(), 2, {});
        ASSERT_TRUE(sheet->isEditing());
        QTest::keyClicks(sheet->currentEditor(), QString::fromLatin1(c.typed));
        QTest::keyClick(sheet->currentEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(project.visibleResources().size(), c.resources);
        EXPECT_EQ(project.visibleResources().at(qsizetype(c.row))->name(), QString::fromLatin1(c.typed));
    }
}

TEST_F(ResourceSheetTest, OneReturnOrTabCommitsTheTypeChosenFromTheList)
{
    PLRegisterGridCellPopUps();
    sheet->show();
    sheet->activateWindow();
    if (!QTest::qWaitForWindowActive(sheet.get(), 2000))
        GTEST_SKIP() << "the platform does not activate windows";
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Tab }) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Tab");
        anna->setValue(qlonglong(PLResourceType::Work), QStringLiteral("PLResourceType"), false, false, {});
        settle();
        sheet->setFocus();
        sheet->selectCellAtRow(0, columnOf(*sheet, "PLResourceType"), false);
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("M"));
        QApplication::sendEvent(sheet.get(), &typed);
        ASSERT_TRUE(sheet->isEditing());
        QTest::keyClicks(sheet->currentEditor(), QStringLiteral("at"));
        EXPECT_EQ(static_cast<PLTextView*>(sheet->currentEditor())->toPlainText(), QStringLiteral("Material"));
        // Typing opens the list a moment later, on the item typed (not on the type the edit began with).
        ASSERT_TRUE(
            waitUntil([] { return PLComboBoxGridCell::defaultPopUp() && PLComboBoxGridCell::defaultPopUp()->isOpen(); },
                "typing opens the list"));
        PLComboPopUp* list = PLComboBoxGridCell::defaultPopUp();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isOpen());
        EXPECT_EQ(static_cast<PLTextView*>(sheet->currentEditor())->toPlainText(), QStringLiteral("Material"));
        QTest::keyClick(sheet->currentEditor(), key);
        QCoreApplication::processEvents();
        EXPECT_FALSE(list->isOpen());
        EXPECT_EQ(anna->type(), PLResourceType::Material) << "one key commits the chosen type";
        if (sheet->isEditing())
            sheet->abortEditing();
    }
}

TEST_F(ResourceSheetTest, SortTagsPickTheColumnAndOthersDoNothing)
{
    PLGridViewDisplayConfig* config = sheet->displayConfig();
    ASSERT_TRUE(config);
    const struct
    {
        int64_t tag;
        QStringList order;
    } cases[] = {
        { 2, { QStringLiteral("PLResourceName|asc") } },
        { 0, { QStringLiteral("PLResourceId|asc") } },
        { 3, { QStringLiteral("PLResourceCost|asc") } },
        { 4, { QStringLiteral("PLResourceCost|asc") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        sheet->run(PLCommandId::SortEntries, c.tag);
        EXPECT_EQ(config->orderByColumnNames(), c.order);
    }
}

TEST_F(ResourceSheetTest, CommandsFollowTheSelectionAndTheEdit)
{
    // Cut is disabled everywhere in the sheet.
    sheet->selectTheRows(PLIndexSet(0));
    EXPECT_FALSE(sheet->enabled(PLCommandId::Cut));
    EXPECT_TRUE(sheet->enabled(PLCommandId::Copy));
    // Clear notes: one resource without notes no, two resources whatever their notes yes.
    EXPECT_FALSE(sheet->enabled(PLCommandId::ClearNotes));
    PLIndexSet two(0);
    two.add(1);
    sheet->selectTheRows(two);
    EXPECT_TRUE(sheet->enabled(PLCommandId::ClearNotes));
    anna->setNotes(QStringLiteral("on leave"));
    sheet->selectTheRows(PLIndexSet(0));
    EXPECT_TRUE(sheet->enabled(PLCommandId::ClearNotes));
    sheet->run(PLCommandId::ClearNotes);
    EXPECT_TRUE(anna->notes().isEmpty());
    document.undoManager()->undo();
    EXPECT_EQ(anna->notes(), QStringLiteral("on leave"));

    // Delete removes the selected resources as one undo step.
    sheet->selectTheRows(two);
    ASSERT_TRUE(sheet->enabled(PLCommandId::DeleteItem));
    sheet->run(PLCommandId::DeleteItem);
    settle();
    EXPECT_EQ(names(), QStringList { QStringLiteral("Fee") });
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Anna"), QStringLiteral("Beton"), QStringLiteral("Fee") }));

    // While a cell is edited the editor keeps delete; the other commands end the edit when they run.
    sheet->show();
    sheet->startEditAtRow(0);
    ASSERT_TRUE(sheet->isEditing());
    EXPECT_TRUE(sheet->enabled(PLCommandId::CreateNewWorkResource));
    EXPECT_FALSE(sheet->enabled(PLCommandId::DeleteItem));
    EXPECT_TRUE(sheet->enabled(PLCommandId::FitHeightsOfAllRows));
    EXPECT_TRUE(sheet->enabled(PLCommandId::Copy));
    sheet->run(PLCommandId::FitHeightsOfAllRows);
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_TRUE(sheet->enabled(PLCommandId::CreateNewWorkResource));
    EXPECT_FALSE(sheet->enabled(PLCommandId::CreateNewEmptyLine));
    // The format window is the sheet's to open.
    EXPECT_TRUE(sheet->enabled(PLCommandId::FormatView));
    EXPECT_TRUE(sheet->canPerformCommand(PLCommandId::FormatView));
}

TEST_F(ResourceSheetTest, ImagesOfTheSelectedResourcesComeFromFilesAndGoToFiles)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("face.png"));
    QImage face(40, 20, QImage::Format_ARGB32);
    face.fill(Qt::red);
    ASSERT_TRUE(face.save(picture));
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    QString answer;
    sheet->commands().askForFile
        = [&answer](PLResourceSheetCommands::FileQuestion, std::function<void(const QString&)> done) { done(answer); };
    sheet->selectTheRows(PLIndexSet(1));
    EXPECT_FALSE(sheet->enabled(PLCommandId::EntrySaveImage));
    answer = picture;
    sheet->run(PLCommandId::EntryAssignImage);
    ASSERT_TRUE(beton->image());
    EXPECT_EQ(beton->image()->image().size(), QSize(40, 20));
    EXPECT_TRUE(sheet->enabled(PLCommandId::EntrySaveImage));
    EXPECT_TRUE(sheet->enabled(PLCommandId::EntryRemoveImage));

    // A file that is no picture is refused with a message; the picture stays.
    answer = broken;
    sheet->run(PLCommandId::EntryAssignImage);
    EXPECT_EQ(sheet->alerts.size(), 1);
    ASSERT_TRUE(beton->image());
    EXPECT_EQ(beton->image()->image().size(), QSize(40, 20));

    answer = folder.filePath(QStringLiteral("saved.png"));
    sheet->run(PLCommandId::EntrySaveImage);
    EXPECT_EQ(QImage(answer).size(), QSize(40, 20));

    settle();
    sheet->run(PLCommandId::EntryRemoveImage);
    EXPECT_FALSE(beton->image());
    document.undoManager()->undo();
    EXPECT_TRUE(beton->image());
}

TEST_F(ResourceSheetTest, TheMenusCarryTheCommandsOfTheSheet)
{
    PLAlternateMenu* menu = sheet->contextMenu();
    ASSERT_TRUE(menu);
    QStringList selectors;
    for (QAction* action : menu->allActions()) {
        const QString selector = PLAlternateMenu::selectorOfAction(action);
        if (!selector.isEmpty())
            selectors << QStringLiteral("%1%2").arg(selector).arg(PLAlternateMenu::isAlternate(action) ? "+" : "");
    }
    const QStringList expected { QStringLiteral("copy:"), QStringLiteral("paste:"), QStringLiteral("paste:+"),
        QStringLiteral("createNewWorkResource:"), QStringLiteral("createNewWorkResource:+"),
        QStringLiteral("createNewMaterialResource:"), QStringLiteral("createNewMaterialResource:+"),
        QStringLiteral("createNewCostResource:"), QStringLiteral("createNewCostResource:+"),
        QStringLiteral("editItem:"), QStringLiteral("editNotes:"), QStringLiteral("clearNotes:"),
        QStringLiteral("deleteItem:"), QStringLiteral("entryAssignImage:"), QStringLiteral("entryRemoveImage:"),
        QStringLiteral("entrySaveImage:"), QStringLiteral("fitHeightsOfSelectedRows:"),
        QStringLiteral("fitHeightsOfAllRows:"), QStringLiteral("sortEntries:"), QStringLiteral("sortEntries:"),
        QStringLiteral("sortEntries:"), QStringLiteral("showSortSheet:"), QStringLiteral("formatView:") };
    // The style item follows at the end with its own selector.
    ASSERT_GE(selectors.size(), expected.size());
    EXPECT_EQ(selectors.mid(0, expected.size()), expected);
    // No title of the menu is a string-table key.
    for (QAction* action : menu->allActions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->text().startsWith(QStringLiteral("Add")) && !action->text().contains(u' '))
                << action->text().toStdString();
        }
    }
}

namespace {

/// Holds the delete question open until the test answers it, as the window's sheet does.
class HeldDeleteQuestion : public PLDeleteWarningPresenter
{
public:
    HeldDeleteQuestion() { PLDeleteWarningPresenter::setShared(this); }
    ~HeldDeleteQuestion() override { PLDeleteWarningPresenter::setShared(nullptr); }
    void showConfirm(const QString&, const QString&, bool, std::function<void(int64_t)> completion) override
    {
        pending = std::move(completion);
    }
    void answer(PLDeleteWarningAnswer answer)
    {
        auto completion = std::exchange(pending, nullptr);
        completion(int64_t(answer));
    }
    std::function<void(int64_t)> pending;
};

} // namespace

// Delete on a resource with assignments asks first: the selection stays on the resource while the question is
// open and when the answer keeps it; a resource without assignments goes at once and the row above is selected.
TEST_F(ResourceSheetTest, TheDeleteKeyMovesTheSelectionOnlyWhenTheResourceGoes)
{
    HeldDeleteQuestion question;
    const auto task = appendTask(project, QStringLiteral("Pour"));
    project.assignResourcesToTasks({ QStringLiteral("Fee") }, { task });
    ASSERT_FALSE(fee->assignments().isEmpty());
    settle();
    sheet->show();
    sheet->setFocus();
    const auto pressDelete = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
        QApplication::sendEvent(sheet.get(), &press);
        QCoreApplication::processEvents();
    };

    sheet->selectTheRows(PLIndexSet(2));
    pressDelete();
    ASSERT_TRUE(question.pending);
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet(2));
    question.answer(PLDeleteWarningAnswer::Keep);
    settle();
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Anna"), QStringLiteral("Beton"), QStringLiteral("Fee") }));
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet(2));

    sheet->selectTheRows(PLIndexSet(1));
    pressDelete();
    EXPECT_FALSE(question.pending);
    settle();
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Anna"), QStringLiteral("Fee") }));
    EXPECT_EQ(sheet->focusedCell().y, 0);
}
