/*
 * Drives the sheet that shares a project's tasks as calendar events, against calendar stores held
 * in memory. The fixture builds a small project, opens a sheet on it and keeps the store, so a
 * test can set the controls, press OK and read back the stored options, the events and the
 * identifiers kept by the tasks. Writing goes on after ok() returns, so the tests wait for
 * onRunFinished before they look at results. Two store variants hold the first save or fail the
 * commit, to reach the cancel and error paths.
 */
#include "controls/PLTokenItemRepresentedObject.h"
#include "controls/ui/PLTokenField.h"
#include "document/PLDocument.h"
#include "exchange/ui/PLShareAppointmentsSheetController.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/project/PLShareAppointmentsToken.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLMemoryCalendarStore.h"
#include "support/TestWindowController.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Sheet = PLShareAppointmentsSheetController;

/// A store whose first event save waits until the test lets it go, so that Cancel meets a run in progress.
class HeldStore : public PLMemoryCalendarStore
{
public:
    // Runs on the writing thread, while the test thread stays free to press Cancel. m_entered
    // tells the test that a save has begun, and m_go lets it continue. After the first save
    // m_released stays true, so later saves pass straight through.
    bool saveEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan span, QString* error) override
    {
        if (!m_released) {
            m_entered.release();
            m_go.acquire();
            m_released = true;
        }
        return PLMemoryCalendarStore::saveEvent(event, span, error);
    }
    QSemaphore m_entered;
    QSemaphore m_go;
    bool m_released = false;
};

// A store that takes events but cannot commit them; the text it puts into error is what the
// sheet's alert has to show.
class FailingCommitStore : public PLMemoryCalendarStore
{
public:
    bool commit(QString* error) override
    {
        *error = QStringLiteral("no space left");
        return false;
    }
};

class ShareSheet : public ::testing::Test
{
protected:
    // Two tasks and four resources that cover the cases of the resource list: Zoe and Cement
    // appear once assigned, Fees is a cost resource, and Idle gets no assignment. The calendar has
    // a fixed identifier, by which the tests later find its events.
    void SetUp() override
    {
        project.setTitle(QStringLiteral("Plan"));
        design = appendTask(project, QStringLiteral("Design"));
        build = appendTask(project, QStringLiteral("Build"));
        appendResource(project, QStringLiteral("Zoe"), PLResourceType::Work);
        appendResource(project, QStringLiteral("Cement"), PLResourceType::Material);
        appendResource(project, QStringLiteral("Fees"), PLResourceType::Cost);
        appendResource(project, QStringLiteral("Idle"), PLResourceType::Work);
        rebuildProject(project);
        work = { QStringLiteral("work-id"), QStringLiteral("Work"), QStringLiteral("Local") };
    }

    void assignAll()
    {
        project.assignResourcesToTasks(
            { QStringLiteral("Zoe"), QStringLiteral("Cement"), QStringLiteral("Fees") }, { design });
        rebuildProject(project);
    }

    // Opens a sheet on the fixture's project, with a new store if none is given. The calendar is
    // added before eventCalendars() is read, or the sheet would not list it. memory keeps the
    // store for checks after the run.
    std::unique_ptr<Sheet> open(std::shared_ptr<PLMemoryCalendarStore> store, const PLIndexSet& resources = {})
    {
        if (!store)
            store = std::make_shared<PLMemoryCalendarStore>();
        store->addCalendar(work);
        memory = store;
        return std::make_unique<Sheet>(&project, &document, resources, store, store->eventCalendars());
    }

    QStringList itemTexts(QComboBox* list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->itemText(i));
        return texts;
    }

    // QComboBox has no call that tells if an item is enabled, so this asks the item model; index
    // must lie within the list.
    static bool enabledItem(QComboBox* list, int index)
    {
        return qobject_cast<QStandardItemModel*>(list->model())->item(index)->isEnabled();
    }

    PLDocument document;
    // Bound to the document's own project, so document has to be declared before it.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> design, build;
    std::shared_ptr<PLMemoryCalendarStore> memory;
    PLCalendarStoreCalendar work;
};

} // namespace

TEST_F(ShareSheet, TheListsOfferWhatCanBeSharedAndFallBackFromStoredChoices)
{
    struct Case
    {
        const char* name;
        bool assigned;
        PLIndexSet passed;
        uint64_t storedResource;
        int selected;
    };
    // The first four items are fixed, and item 2 stands for the selected resources. Assignments
    // add a heading at 4, Zoe at 5, a heading at 6 and Cement at 7. So a stored 5 is kept, while a
    // stored 4 is a heading and falls back to 0. With resources passed in, the fallback is 2, as
    // for the stored 40.
    const Case cases[] = {
        { "nothing assigned", false, {}, 1, 0 },
        { "selected resources without a selection", true, {}, 2, 0 },
        { "selected resources passed", true, PLIndexSet { 0 }, 2, 2 },
        { "a stored index past the list", true, PLIndexSet { 0 }, 40, 2 },
        { "a stored resource item", true, {}, 5, 5 },
        { "a stored heading", true, {}, 4, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assignments stay in the project from one case to the next, so the case without them has
        // to come first, and they are made only once.
        if (c.assigned && project.assignments().isEmpty())
            assignAll();
        project.shareAppointmentOptions()->setResourceIndex(c.storedResource);
        auto sheet = open(nullptr, c.passed);
        EXPECT_EQ(sheet->resourceList()->currentIndex(), c.selected);
        EXPECT_EQ(enabledItem(sheet->resourceList(), 1), c.assigned);
        EXPECT_EQ(enabledItem(sheet->resourceList(), 2), !c.passed.isEmpty());
        if (c.assigned) {
            // Work, then material resources with assignments; never cost resources or idle ones.
            EXPECT_EQ(itemTexts(sheet->resourceList()).mid(4),
                (QStringList { "Work Resources", "Zoe", "Material Resources", "Cement" }));
            EXPECT_FALSE(enabledItem(sheet->resourceList(), 4));
        } else {
            EXPECT_EQ(sheet->resourceList()->count(), 4);
        }
    }
    auto sheet = open(nullptr);
    EXPECT_EQ(itemTexts(sheet->eventKindList()).size(), 3);
    // The entry without text sits between the automatic choice and the calendars, which puts Work
    // at index 2; later tests select it by that number.
    EXPECT_EQ(itemTexts(sheet->calendarList()), (QStringList { "Automatically", QString(), "Work" }));
    EXPECT_FALSE(sheet->clearCalendarBox()->isChecked());
    EXPECT_TRUE(sheet->includeNotesBox()->isChecked());
    EXPECT_TRUE(sheet->helpButton()->isHidden());
}

TEST_F(ShareSheet, TheOptionsDisclosureGrowsAndShrinksTheSheet)
{
    auto sheet = open(nullptr);
    sheet->show();
    EXPECT_EQ(sheet->height(), Sheet::CollapsedHeight);
    EXPECT_EQ(sheet->maximumWidth(), Sheet::LargestWidth);
    // The maximum equals the collapsed height, so the closed sheet cannot be dragged taller; the
    // disclosure button changes its height.
    EXPECT_EQ(sheet->maximumHeight(), Sheet::CollapsedHeight);
    QTest::mouseClick(sheet->optionsButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->height(), Sheet::ExpandedHeight);
    EXPECT_TRUE(sheet->optionsButton()->isChecked());
    EXPECT_TRUE(sheet->titleField()->isVisible());
    QTest::mouseClick(sheet->optionsButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->height(), Sheet::CollapsedHeight);
    EXPECT_FALSE(sheet->optionsButton()->isChecked());
}

TEST_F(ShareSheet, TitleTokensComeFromPalettesTypingAndDrops)
{
    // Stored title parts carry a prefix for their source: %1% stands before this task field, the
    // summary palette's token gets %2%, and typed or dropped text gets %3%. The parts are set
    // before the sheet is opened, as it takes its first tokens from the options.
    project.shareAppointmentOptions()->titleFields() = { QStringLiteral("%1%PLTaskNameForDisclosure") };
    auto sheet = open(nullptr);
    ASSERT_EQ(sheet->titleTokens().size(), 1);
    // The summary palette's token, double-clicked, then typed text.
    auto* palette = sheet->summaryPalette();
    ASSERT_EQ(palette->objectValue().size(), 1);
    EXPECT_TRUE(sheet->tokenFieldDidDblClickItem(palette, palette->objectValue().first()));
    sheet->typedTextField()->setText(QStringLiteral(" / "));
    sheet->addTypedText();
    EXPECT_TRUE(sheet->typedTextField()->text().isEmpty());
    // A token dropped from elsewhere.
    QMimeData data;
    PLShareAppointmentsToken::writeTokensToMimeData(
        { PLShareAppointmentsToken::tokenWithTitle(QStringLiteral("!"), PLShareAppointmentsToken::Text, nullptr) },
        data);
    EXPECT_TRUE(sheet->tokenFieldAcceptDragOperation(sheet->titleField(), &data));
    EXPECT_FALSE(sheet->tokenFieldAcceptDragOperation(palette, &data));
    sheet->tokenFieldDidPerformDragOperation(sheet->titleField(), &data);
    EXPECT_EQ(PLShareAppointmentsToken::titleFieldsWithTokens(sheet->titleTokens()),
        (QStringList { "%1%PLTaskNameForDisclosure", "%2%PLTaskNameForDisclosure", "%3% / ", "%3%!" }));
    EXPECT_EQ(palette->objectValue().size(), 1) << "the palette keeps its token";

    // The columns menu of a field token; plain text has none.
    auto* field = sheet->titleField();
    EXPECT_TRUE(sheet->tokenFieldHasMenuForRepresentedObject(field, field->objectValue()[1]));
    EXPECT_FALSE(sheet->tokenFieldHasMenuForRepresentedObject(field, field->objectValue()[2]));
    EXPECT_FALSE(sheet->tokenFieldHasMenuForRepresentedObject(palette, palette->objectValue()[0]));
    // Only the column changes: the token keeps its %2% prefix, and the item in the field shows the
    // token's new caption.
    sheet->setColumnOfToken(sheet->titleTokens()[1], QStringLiteral("PLTaskWBSCode"));
    EXPECT_EQ(sheet->titleTokens()[1]->titleField(), QStringLiteral("%2%PLTaskWBSCode"));
    EXPECT_EQ(field->objectValue()[1]->tokenTitle(), sheet->titleTokens()[1]->caption());
    // Deleting tokens with the keyboard.
    sheet->tokenFieldDeleteRepresentedObjects(field, { field->objectValue()[0], field->objectValue()[3] });
    EXPECT_EQ(sheet->titleTokens().size(), 2);
}

TEST_F(ShareSheet, AnEmptyLayoutIsRefusedAndOKSharesStoresAndEnds)
{
    auto sheet = open(nullptr);
    sheet->show();
    // With no title tokens ok() returns without starting a run, and the contents stay on screen
    // for another try.
    sheet->setTitleTokens({});
    sheet->ok();
    EXPECT_FALSE(sheet->isWriting());
    EXPECT_TRUE(sheet->contentBox()->isVisible());
    EXPECT_EQ(project.shareAppointmentOptions()->titleFields(), PLShareAppointmentsOptions::defaultTitleFields())
        << "nothing is stored before the layout is accepted";

    // Text and field are joined in order: "Do: " and the task's name make "Do: Design" for the
    // first task.
    sheet->setTitleTokens(PLShareAppointmentsToken::tokensWithTitleFields(
        { QStringLiteral("%3%Do: "), QStringLiteral("%1%PLTaskNameForDisclosure") }, project.taskColumns().get()));
    sheet->calendarList()->setCurrentIndex(2);
    sheet->eventKindList()->setCurrentIndex(1);
    sheet->includeNotesBox()->setChecked(false);
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    bool ran = false;
    sheet->onRunFinished = [&ran](const PLShareEventsOutcome&) { ran = true; };
    const int changesBefore = document.changeCount();
    TestWindowController window;
    // Attached after the refused OK, so alerts holds what the accepted run reports. The window is
    // local to this test while the document belongs to the fixture, so it is detached again at the
    // end.
    document.setController(&window);
    sheet->ok();
    EXPECT_TRUE(sheet->isWriting());
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    EXPECT_TRUE(sheet->progressBox()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran; }, TestWaitBoundMs));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.value(0).value(0).toInt(), int(QDialog::Accepted));
    EXPECT_GT(document.changeCount(), changesBefore);
    const auto& options = *project.shareAppointmentOptions();
    EXPECT_EQ(options.calendarIndex(), 2u);
    EXPECT_EQ(options.eventIndex(), 1u);
    EXPECT_FALSE(options.includeNotes());
    EXPECT_EQ(options.titleFields(), (QStringList { "%3%Do: ", "%1%PLTaskNameForDisclosure" }));
    // The task keeps the identifiers of its events by calendar; the first one under this calendar
    // leads back to the event in the store.
    const auto event = memory->eventWithIdentifier(design->iCalIdentifiers().value(work.identifier).value(0));
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->title, QStringLiteral("Do: Design"));
    EXPECT_FALSE(event->allDay);
    // The window says what was written and where: the two tasks' events, in the calendar chosen.
    const auto text = [](const char* key) {
        return PLLocalizedString(QStringLiteral("PLShareAppointmentsSheetStrings"), QLatin1String(key));
    };
    ASSERT_EQ(window.alerts.size(), 1);
    EXPECT_EQ(window.alerts[0].style, PLAlertStyle::Informational);
    EXPECT_EQ(window.alerts[0].text, text("SharedTitle").arg(text("SharedEvents").arg(2)));
    EXPECT_EQ(window.alerts[0].informative,
        text("SharedIntoCalendar").arg(QStringLiteral("Work"), text("SharedEvents").arg(2)));
    document.setController(nullptr);
}

TEST_F(ShareSheet, CancelWhileWritingStopsTheRunAndKeepsTheSheet)
{
    auto store = std::make_shared<HeldStore>();
    auto sheet = open(store);
    sheet->show();
    sheet->calendarList()->setCurrentIndex(2);
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    std::optional<PLShareEventsOutcome> outcome;
    sheet->onRunFinished = [&outcome](const PLShareEventsOutcome& result) { outcome = result; };
    sheet->ok();
    // Waits until a save is under way, so that Cancel meets a run in progress. The test thread
    // blocks here without an event loop, so the save has to happen on another thread.
    ASSERT_TRUE(store->m_entered.tryAcquire(1, 10000));
    sheet->cancel();
    EXPECT_TRUE(sheet->isWriting()) << "Cancel only asks the run to stop";
    EXPECT_EQ(finished.size(), 0);
    // Lets the held save go on. Its event is still handed to the store, yet the checks below find
    // none in the calendar and no identifier on the task: a stopped run leaves no events behind.
    store->m_go.release();
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, TestWaitBoundMs));
    EXPECT_FALSE(outcome->completed);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_FALSE(sheet->isWriting());
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    EXPECT_TRUE(design->iCalIdentifiers().isEmpty());
    EXPECT_TRUE(store
                    ->events({ work.identifier }, QDateTime(QDate(2000, 1, 1), QTime(), QTimeZone::utc()),
                        QDateTime(QDate(2100, 1, 1), QTime(), QTimeZone::utc()))
                    .isEmpty());
    // Now Cancel ends the sheet.
    sheet->cancel();
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(ShareSheet, AFailedCommitKeepsTheSheetOpenWithTheReason)
{
    auto sheet = open(std::make_shared<FailingCommitStore>());
    sheet->show();
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    std::optional<PLShareEventsOutcome> outcome;
    sheet->onRunFinished = [&outcome](const PLShareEventsOutcome& result) { outcome = result; };
    sheet->ok();
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, TestWaitBoundMs));
    // Without a commit the run counts as failed: the dialog does not finish, and the task gets no
    // identifiers, which would otherwise point to events that were never committed.
    EXPECT_TRUE(outcome->commitFailed);
    EXPECT_EQ(finished.size(), 0);
    auto* alert = sheet->findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->informativeText(), QStringLiteral("no space left"));
    EXPECT_TRUE(design->iCalIdentifiers().isEmpty());
}

TEST_F(ShareSheet, ClearingACalendarIsConfirmedByName)
{
    auto sheet = open(nullptr);
    sheet->show();
    sheet->calendarList()->setCurrentIndex(2);
    sheet->clearCalendarBox()->setChecked(true);
    bool ran = false;
    sheet->onRunFinished = [&ran](const PLShareEventsOutcome&) { ran = true; };
    // ok() returns with the question open and the run not yet begun; the run starts when the
    // question is confirmed.
    sheet->ok();
    EXPECT_FALSE(sheet->isWriting());
    auto* question = sheet->findChild<QMessageBox*>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->text().contains(QStringLiteral("\"Work\""))) << question->text().toStdString();
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : question->buttons()) {
        if (question->buttonRole(button) == QMessageBox::DestructiveRole)
            confirm = button;
    }
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran; }, TestWaitBoundMs));
    EXPECT_TRUE(project.shareAppointmentOptions()->clearCalendar());
}
