/*
 * Drives the template chooser through its real widgets and checks the outcome in two places: the
 * files in the user templates folder and the controller's list of documents. The chooser appears
 * either as one shared window for new and recent documents or as a window-modal sheet, which saves
 * a template when given a document and picks one when given a delegate. Templates are written into
 * the folder before a chooser is shown, and pictures may still be pending after that, so tests
 * that read images or .png files wait first. A last test, independent of the folder, paints the
 * caption label into an image and counts highlight pixels.
 */
#include "DocumentControllerTestSupport.h"
#include "document/PLRecentDocuments.h"
#include "document/PLUserTemplates.h"
#include "document/ui/PLCollectionViewItemViewLabel.h"
#include "document/ui/PLTemplateChooserDelegate.h"
#include "document/ui/PLTemplateChooserSheetController.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "document/ui/PLTemplateChooserWindowController.h"
#include "document/ui/PLTemplateHeaderView.h"
#include "document/ui/PLTemplatePreviewItemController.h"
#include "document/ui/PLTemplatePreviewItemView.h"
#include "model/project/PLProject.h"
#include "support/Fixtures.h"
#include "support/TestWindowController.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Starts a test with an empty templates folder and an empty recent list, so expected lists and
// indexes can be written out exactly. The tests find their cards by position, and one leftover
// file would shift them.
class TemplateChooserTest : public DocumentControllerTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the folder path is then asked of its controller.
        DocumentControllerTest::SetUp();
        folder = controller->userTemplatesFolder();
        // Old pictures matter as much as old templates here: a .png left beside a template is
        // shown in place of a new one, so the folder is removed as a whole and made again.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        setDefault(PLRecentDocumentsKey, QStringList());
    }
    void TearDown() override
    {
        // The shared window outlives a single test, so one left visible would carry its state into
        // the next. No controller at all is a normal case and is skipped.
        if (PLTemplateChooserWindowController* shared = PLTemplateChooserWindowController::existingController())
            shared->close();
        // A sheet can still be open when a failed ASSERT ended the test early. It is cancelled
        // while the base fixture's controller and windows are still there, before the folder goes
        // away.
        if (PLTemplateChooserSheetController* sheet = PLTemplateChooserSheetController::current())
            sheet->onCancelButtonClicked();
        QDir(folder).removeRecursively();
        DocumentControllerTest::TearDown();
    }

    QString templateFile(const QString& name) const { return QDir(folder).absoluteFilePath(name); }

    // Writes name.plt6 into the folder, replacing a file of that name. Without a picture the file
    // is generated directly; with one, a real document is exported as a template while a test
    // window supplies the picture. The result is false if the file can't be opened or is written
    // short, so callers wrap it in ASSERT_TRUE.
    bool writeTemplate(const QString& name, const QImage& preview = {})
    {
        if (preview.isNull())
            return writeGeneratedNativeFile(templateFile(name + QStringLiteral(".plt6")), 3, name, true);
        PLDocument document;
        TestWindowController window;
        window.picture = preview;
        document.setController(&window);
        QFile file(templateFile(name + QStringLiteral(".plt6")));
        const QByteArray data = document.project()->exportPLPFileAsTemplate(true);
        // `window` is declared after `document` and is therefore destroyed first. Detaching it
        // here, once the export is done, keeps the document from pointing at a dead controller
        // during its own destruction.
        document.setController(nullptr);
        // The && stops before the write if opening fails, and comparing the count with the size
        // turns a partial write into false.
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }

    // Reduces items to their identifiers in the same order, so one comparison checks content,
    // number and sorting together.
    static QStringList identifiers(const QList<PLCollectionItemPtr>& items)
    {
        QStringList names;
        for (const PLCollectionItemPtr& item : items)
            names.append(item->identifier);
        return names;
    }

    // Runs the event loop until no picture is pending, or gives up with false after 20 seconds. If
    // nothing is pending it returns true at once, so it must follow the call that shows the
    // chooser.
    static bool waitForPictures(PLTemplateChooserViewController* chooser)
    {
        return QTest::qWaitFor([chooser] { return !chooser->picturesPending(); }, 20000);
    }

    QString folder;
};

// Keeps the names in the order they were reported. An empty list proves that the delegate was not
// called, and a repeated call would show as a second entry.
struct ChooserRecordingDelegate : PLTemplateChooserDelegate
{
    void templateChooserDidChooseTemplate(PLTemplateChooserSheetController*, const QString& name) override
    {
        chosen.append(name);
    }
    QStringList chosen;
};

TEST_F(TemplateChooserTest, ListsStandardThenUserTemplatesAndCachesTheirPicturesOnce)
{
    // Twice as wide as high on purpose: fitted to the full width of the taller card picture it
    // leaves white below, so a red row 20 and a white row 250 tell this from a picture stretched
    // over the whole card.
    QImage red(200, 100, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(writeTemplate(QStringLiteral("Roadmap"), red));
    ASSERT_TRUE(writeTemplate(QStringLiteral("Budget")));
    // The same content under an upper-case suffix. \"Plan\" is absent from the list expected
    // below, so the suffix has to match in case.
    ASSERT_TRUE(QFile::copy(templateFile(QStringLiteral("Budget.plt6")), templateFile(QStringLiteral("Plan.PLT6"))));
    // A file of zero bytes: the temporary QFile creates it and closes it at the end of the
    // statement. It is still listed as a template and still gets a picture file.
    ASSERT_TRUE(QFile(templateFile(QStringLiteral("Broken.plt6"))).open(QIODevice::WriteOnly));

    PLTemplateChooserWindowController* shared = PLTemplateChooserWindowController::sharedController();
    shared->showWindow();
    PLTemplateChooserViewController* chooser = shared->viewController();
    EXPECT_TRUE(chooser->isHeaderVisible());
    ASSERT_EQ(chooser->sections().size(), 1);
    // The four standard templates keep their fixed order at indexes 0 to 3 and the user's follow
    // by name. Other tests count on this: standard index 2 is the 24-hours template, and custom
    // index 2 is Roadmap here.
    EXPECT_EQ(identifiers(chooser->sections().at(0).items),
        QStringList({ "PLTemplateStandardAutomatical", "PLTemplateStandard", "PLTemplate24Hours",
            "PLTemplateNightShift", "Broken", "Budget", "Roadmap" }));
    EXPECT_EQ(chooser->standardTemplates().at(1)->caption,
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLTemplateStandard")));
    // A category row is selected from the start while no card is. These are separate selections,
    // and Choose depends on the card.
    EXPECT_EQ(chooser->categoryTable()->selectionModel()->selectedRows().size(), 1);
    EXPECT_FALSE(chooser->okButton()->isEnabled()) << "no card chosen yet";
    EXPECT_TRUE(chooser->openButton()->isVisibleTo(chooser));

    ASSERT_TRUE(waitForPictures(chooser));
    for (const char* name : { "Broken", "Budget", "Roadmap" })
        EXPECT_TRUE(QFileInfo::exists(templateFile(QLatin1String(name) + QStringLiteral(".png")))) << name;
    // The template's own preview: red at the top, white below (anchored at the top, full width).
    const PLCollectionItemPtr roadmap = chooser->customTemplates().at(2);
    EXPECT_EQ(roadmap->image.pixelColor(170, 20), QColor(255, 0, 0));
    EXPECT_EQ(roadmap->image.pixelColor(170, 250), QColor(Qt::white));
    // The item holds the picture and the card is the widget that shows it, so both are checked: a
    // finished picture that never reached its card would pass the item checks alone.
    PLTemplatePreviewItemView* card = chooser->cardForItem(roadmap);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->image().pixelColor(170, 20), QColor(255, 0, 0));
    EXPECT_TRUE(card->isEditable());
    EXPECT_FALSE(chooser->cardForItem(chooser->standardTemplates().at(0))->isEditable());

    // The cache wins over a changed template until it is removed.
    const QDateTime cached = QFileInfo(templateFile(QStringLiteral("Roadmap.png"))).lastModified();
    // The new Roadmap.plt6 has no red preview. Red at the same pixel after the second show can
    // therefore come from the stored .png and not from the template.
    ASSERT_TRUE(writeTemplate(QStringLiteral("Roadmap")));
    shared->showWindow();
    ASSERT_TRUE(waitForPictures(chooser));
    // The item is looked up again and `roadmap` is not reused, so the check reads what the chooser
    // holds after the second show.
    EXPECT_EQ(chooser->customTemplates().at(2)->image.pixelColor(170, 20), QColor(255, 0, 0));
    EXPECT_EQ(QFileInfo(templateFile(QStringLiteral("Roadmap.png"))).lastModified(), cached);
}

TEST_F(TemplateChooserTest, TheSharedWindowMakesADocumentOrOpensARecentFileAfterClosing)
{
    // With this default on, newDocument() shows the chooser and makes no document, hence the empty
    // list after it.
    setDefault(QStringLiteral("PLShouldShowTemplateChooser"), true);
    EXPECT_TRUE(controller->templateName().isEmpty()) << "the chooser names the template";
    controller->newDocument();
    EXPECT_TRUE(controller->documents().isEmpty());
    PLTemplateChooserWindowController* shared = PLTemplateChooserWindowController::sharedController();
    ASSERT_TRUE(shared->isVisible());
    // This pointer is used again after the window has been closed and reopened: the shared window
    // keeps its view controller.
    PLTemplateChooserViewController* chooser = shared->viewController();

    // A double click on the 24-hours card: the chooser closes, the document has 24-hour days.
    PLTemplatePreviewItemView* card = chooser->cardForItem(chooser->standardTemplates().at(2));
    ASSERT_NE(card, nullptr);
    QTest::mouseDClick(card, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(shared->isVisible());
    ASSERT_EQ(controller->documents().size(), 1);
    // 24 hours of 60 minutes are 1440, which shows that the template at standard index 2 reached
    // the new document.
    EXPECT_EQ(controller->documents().constFirst()->project()->minutesPerDay(), 1440);
    // The choice served this one document. Nothing of it stays in the controller, so the next
    // newDocument() asks again.
    EXPECT_TRUE(controller->currentTemplate().isEmpty());
    EXPECT_TRUE(controller->templateName().isEmpty());

    // A recent file: saved before, listed with its full name, opened from its card.
    const QString saved = path(QStringLiteral("Bridge.plp6"));
    // Saving also enters the file in the recent list; Bridge.plp6 is found there later without
    // being noted by hand.
    ASSERT_TRUE(controller->saveDocumentToPath(controller->documents().constFirst(), saved));
    const QString foreign = path(QStringLiteral("Old.mpp"));
    ASSERT_TRUE(QFile(foreign).open(QIODevice::WriteOnly));
    // Noted after Bridge was saved, so it comes first: the recent list runs from newest to oldest,
    // with Old.mpp at index 0 and Bridge.plp6 at index 1.
    noteRecentDocument(foreign);
    controller->newDocument();
    ASSERT_TRUE(shared->isVisible());
    ASSERT_EQ(chooser->categories().size(), 2);
    // Row 0 holds the templates and row 1 the recent files. Changing the current row replaces the
    // sections, so the cards must be read after it.
    chooser->categoryTable()->setCurrentIndex(chooser->categoryTable()->model()->index(1, 0));
    ASSERT_EQ(chooser->sections().size(), 1);
    ASSERT_EQ(chooser->sections().at(0).items.size(), 2);
    const PLCollectionItemPtr mpp = chooser->sections().at(0).items.at(0);
    // The caption is the full file name, while the identifier drops the suffix. Selection by name
    // further down uses the identifier.
    EXPECT_EQ(mpp->caption, QStringLiteral("Old.mpp"));
    EXPECT_EQ(mpp->identifier, QStringLiteral("Old"));
    ASSERT_TRUE(waitForPictures(chooser));
    // The expected picture is scaled to the same size and with the same smooth mode, because the
    // comparison is pixel by pixel and another mode would give other values.
    EXPECT_EQ(mpp->image,
        genericTemplatePreview().scaled(mpp->image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const PLCollectionItemPtr bridge = chooser->sections().at(0).items.at(1);
    EXPECT_EQ(bridge->caption, QStringLiteral("Bridge.plp6"));
    // The document is closed first. Otherwise the wait for one document below would be met at once
    // by the copy that was already open.
    controller->closeDocument(controller->documents().constFirst());
    chooser->setSelectedTemplate(QStringLiteral("Bridge"));
    ASSERT_EQ(chooser->selectedItem(), bridge);
    chooser->okButton()->click();
    EXPECT_FALSE(shared->isVisible());
    // The chooser is gone as soon as the click returns, but the document may open later, so its
    // arrival is waited for.
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller->documents().size() == 1; }, TestWaitBoundMs));
    EXPECT_EQ(controller->documents().constFirst()->filePath(), saved);

    // Open closes the chooser first.
    controller->newDocument();
    ASSERT_TRUE(shared->isVisible());
    open(saved);
    EXPECT_FALSE(shared->isVisible());
}

// By keys alone: the cards have the keyboard when the chooser opens and are a stop of Tab between the list
// and the buttons; the arrows choose a card (Choose follows) and Return takes it.
TEST_F(TemplateChooserTest, TheCardsTakeTheKeyboardArrowsChooseAndReturnTakes)
{
    setDefault(QStringLiteral("PLShouldShowTemplateChooser"), true);
    controller->newDocument();
    PLTemplateChooserWindowController* shared = PLTemplateChooserWindowController::sharedController();
    ASSERT_TRUE(shared->isVisible());
    PLTemplateChooserViewController* chooser = shared->viewController();
    QWidget* cards = chooser->collectionView();
    QDialog* window = shared->window();
    window->activateWindow();
    // QApplication::focusWidget() answers for the active window, so the focus checks below mean
    // nothing until this one is active.
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, TestWaitBoundMs));
    EXPECT_EQ(window->focusWidget(), cards) << "the cards start with the keyboard";

    // Tab goes round list, cards, Open, Cancel (Choose is off while no card is chosen).
    chooser->categoryTable()->setFocus(Qt::TabFocusReason);
    // Sent to whatever widget holds the focus at this moment, as a real key would be, and not to a
    // widget the test picked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cards) << "Tab reaches the cards";
    EXPECT_FALSE(chooser->okButton()->isEnabled());
    // With no card chosen, the first arrow lands on index 0 and does not step past it. The next
    // two go to 1 and 2; the Left and Right after that go to 1 and back to 2.
    QTest::keyClick(cards, Qt::Key_Right);
    EXPECT_EQ(chooser->selectedItem(), chooser->standardTemplates().at(0)) << "the first key chooses the first card";
    EXPECT_TRUE(chooser->okButton()->isEnabled());
    QTest::keyClick(cards, Qt::Key_Right);
    QTest::keyClick(cards, Qt::Key_Right);
    EXPECT_EQ(chooser->selectedItem(), chooser->standardTemplates().at(2));
    QTest::keyClick(cards, Qt::Key_Left);
    QTest::keyClick(cards, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), cards) << "the arrows stay on the cards";

    // Return acts on the chosen card at index 2, so the result is the same 1440-minute day that a
    // double click on it gives.
    QTest::keyClick(cards, Qt::Key_Return);
    EXPECT_FALSE(shared->isVisible());
    ASSERT_EQ(controller->documents().size(), 1);
    EXPECT_EQ(controller->documents().constFirst()->project()->minutesPerDay(), 1440) << "the 24-hours template";
}

TEST_F(TemplateChooserTest, CancellingTheChooserWithNothingOpenEndsTheApplication)
{
    // Counts the calls of the handler, so that one end too many is noticed as well as a missing
    // one.
    int ends = 0;
    controller->setLastDocumentClosedHandler([&ends] { ++ends; });
    setDefault(QStringLiteral("PLShouldShowTemplateChooser"), true);
    // With a document open, Cancel only closes the chooser.
    controller->newDocumentWithTemplate(QStringLiteral("PLTemplateStandard"));
    // Naming the template goes past the chooser even though the default is on, which gives the
    // document needed for the first half.
    ASSERT_EQ(controller->documents().size(), 1);
    controller->newDocument();
    PLTemplateChooserWindowController* shared = PLTemplateChooserWindowController::sharedController();
    ASSERT_TRUE(shared->isVisible());
    shared->viewController()->cancelButton()->click();
    EXPECT_FALSE(shared->isVisible());
    // Cancel defers part of its work. Without this wait the check for zero would pass simply
    // because the handler had not had time to run.
    ASSERT_TRUE(waitForQueuedWork("what the chooser's cancel defers"));
    EXPECT_EQ(ends, 0);
    // With nothing open (the launch), Escape leaves no window to give a command: the application ends.
    controller->documents().constFirst()->updateChangeCount(PLDocumentChangeType::Cleared);
    controller->closeDocument(controller->documents().constFirst());
    // Closing the last document counts as the first end. The chooser is then shown with nothing
    // open, and Escape has to bring the count to 2.
    ASSERT_TRUE(QTest::qWaitFor([&ends] { return ends == 1; }, TestWaitBoundMs));
    controller->newDocument();
    ASSERT_TRUE(shared->isVisible());
    QTest::keyClick(shared->window(), Qt::Key_Escape);
    EXPECT_FALSE(shared->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&ends] { return ends == 2; }, TestWaitBoundMs));
    // The handler refers to the local `ends`, so it is taken out before that variable goes out of
    // scope.
    controller->setLastDocumentClosedHandler({});
}

TEST_F(TemplateChooserTest, CardsAreRenamedInPlaceAndDeletedAfterAskingOnlyForUserTemplates)
{
    ASSERT_TRUE(writeTemplate(QStringLiteral("Alpha")));
    ASSERT_TRUE(writeTemplate(QStringLiteral("Beta")));
    PLTemplateChooserWindowController* shared = PLTemplateChooserWindowController::sharedController();
    shared->showWindow();
    PLTemplateChooserViewController* chooser = shared->viewController();
    ASSERT_TRUE(waitForPictures(chooser));
    // Standard templates can't be renamed or deleted, so their cards answer with no menu at all,
    // not with a disabled one.
    EXPECT_EQ(chooser->cardForItem(chooser->standardTemplates().at(0))->menuForEvent(), nullptr);
    const PLCollectionItemPtr alpha = chooser->customTemplates().at(0);
    PLTemplatePreviewItemView* card = chooser->cardForItem(alpha);
    QMenu* menu = card->menuForEvent();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(card->isSelected()) << "the menu selects its card";
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(),
        PLLocalizedString(QStringLiteral("PLTemplateChooserStrings"), QStringLiteral("Rename")));
    // The menu was built but never shown, so the test disposes of it itself.
    delete menu;

    // Onto a taken name: refused, the editor stays; Escape restores the caption.
    card->editCaption();
    ASSERT_NE(card->captionEdit(), nullptr);
    EXPECT_TRUE(card->captionEdit()->isVisibleTo(card));
    card->captionEdit()->setText(QStringLiteral("Beta"));
    // commitCaption() answers whether the rename is settled: false leaves the editor open with the
    // refused text, true closes it. A name taken by another template and an empty name are refused
    // alike.
    EXPECT_FALSE(card->commitCaption());
    EXPECT_TRUE(card->captionEdit()->isVisibleTo(card));
    card->captionEdit()->setText(QString());
    EXPECT_FALSE(card->commitCaption()) << "an empty name";
    QTest::keyClick(card->captionEdit(), Qt::Key_Escape);
    EXPECT_FALSE(card->captionEdit()->isVisibleTo(card));
    EXPECT_EQ(card->caption(), QStringLiteral("Alpha"));
    EXPECT_TRUE(shared->isVisible()) << "Escape ended the rename only";
    // The same name closes the editor; a new one moves the file and its picture.
    card->editCaption();
    // The text is still \"Alpha\", a name whose file exists. The card's own file must not count as
    // a clash, or an unchanged name could never be confirmed.
    EXPECT_TRUE(card->commitCaption());
    EXPECT_FALSE(card->captionEdit()->isVisibleTo(card));
    card->editCaption();
    card->captionEdit()->setText(QStringLiteral("Gamma"));
    // Return ends the rename and nothing else: the chooser stays open.
    QTest::keyClick(card->captionEdit(), Qt::Key_Return);
    EXPECT_TRUE(shared->isVisible());
    EXPECT_FALSE(card->captionEdit()->isVisibleTo(card));
    EXPECT_EQ(card->caption(), QStringLiteral("Gamma"));
    // The rename changes the existing item, so a pointer taken before it shows the new identifier.
    EXPECT_EQ(alpha->identifier, QStringLiteral("Gamma"));
    EXPECT_TRUE(QFileInfo::exists(templateFile(QStringLiteral("Gamma.plt6"))));
    EXPECT_TRUE(QFileInfo::exists(templateFile(QStringLiteral("Gamma.png"))));
    EXPECT_FALSE(QFileInfo::exists(templateFile(QStringLiteral("Alpha.plt6"))));

    // Delete asks; Cancel keeps both files, Delete removes them and the card.
    const PLCollectionItemPtr beta = chooser->customTemplates().at(1);
    // Beta is still at index 1: the renamed Gamma kept Alpha's place and was not sorted behind it.
    chooser->deleteItem(beta);
    // deleteItem() returns with the question still open. The files are touched when the answer is
    // given, which lets the test look at them after Cancel and again after Delete.
    ASSERT_NE(chooser->deleteQuestion(), nullptr);
    EXPECT_TRUE(chooser->deleteQuestion()->text().contains(QStringLiteral("Beta")));
    answerQuestion(chooser->deleteQuestion(),
        PLLocalizedString(QStringLiteral("PLTemplateChooserStrings"), QStringLiteral("Cancel")));
    EXPECT_TRUE(QFileInfo::exists(templateFile(QStringLiteral("Beta.plt6"))));
    EXPECT_NE(chooser->cardForItem(beta), nullptr);
    chooser->deleteItem(beta);
    answerQuestion(chooser->deleteQuestion(),
        PLLocalizedString(QStringLiteral("PLTemplateChooserStrings"), QStringLiteral("Delete")));
    EXPECT_FALSE(QFileInfo::exists(templateFile(QStringLiteral("Beta.plt6"))));
    EXPECT_FALSE(QFileInfo::exists(templateFile(QStringLiteral("Beta.png"))));
    EXPECT_EQ(chooser->cardForItem(beta), nullptr);
    // Four standard templates and Gamma make five.
    EXPECT_EQ(chooser->sections().at(0).items.size(), 5);
}

TEST_F(TemplateChooserTest, SaveModeWritesAFreeNameAndCancelWritesNothing)
{
    // \"Plan\" and \"Plan 1\" are both taken, which makes 2 the first free number for the save
    // below.
    ASSERT_TRUE(writeTemplate(QStringLiteral("Plan")));
    ASSERT_TRUE(writeTemplate(QStringLiteral("Plan 1")));
    controller->newDocument();
    ASSERT_EQ(controller->documents().size(), 1);
    PLDocument* document = controller->documents().constFirst();
    QWidget* window = controller->windowForDocument(document);

    // An unsaved document proposes its display name.
    PLTemplateChooserSheetController* sheet
        = PLTemplateChooserSheetController::runModalSheetForWindow(window, document);
    PLTemplateChooserViewController* chooser = sheet->viewController();
    EXPECT_TRUE(chooser->saveTemplate());
    EXPECT_EQ(chooser->nameField()->text(), document->displayName());
    EXPECT_FALSE(chooser->isHeaderVisible());
    EXPECT_FALSE(chooser->openButton()->isVisibleTo(chooser));
    EXPECT_EQ(chooser->categories().size(), 1) << "no recent files while saving";
    EXPECT_EQ(sheet->window()->windowModality(), Qt::WindowModal);
    // Clicking an existing template takes its name; saving then numbers it. ("Plan 1.plt6" sorts before
    // "Plan.plt6": the blank comes before the dot.)
    EXPECT_EQ(identifiers(chooser->customTemplates()), QStringList({ "Plan 1", "Plan" }));
    // Index 1 is \"Plan\", because \"Plan 1\" sorts before it.
    PLTemplatePreviewItemView* plan = chooser->cardForItem(chooser->customTemplates().at(1));
    QTest::mouseClick(plan, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(chooser->nameField()->text(), QStringLiteral("Plan"));
    QString written;
    // The completion gets 1 and the path of the written file after a save, and 0 after Cancel. It
    // runs before click() returns, as `written` is read right afterwards without a wait.
    sheet->setCompletion([&written](int answer, const QString& target) {
        EXPECT_EQ(answer, 1);
        written = target;
    });
    chooser->okButton()->click();
    // The field holds \"Plan\": Plan.plt6 exists, Plan 1.plt6 exists, Plan 2.plt6 is free. An
    // existing template is not overwritten.
    EXPECT_EQ(written, templateFile(QStringLiteral("Plan 2.plt6")));
    EXPECT_TRUE(QFileInfo::exists(written));
    // A file that exists could still be empty or damaged, so it is read back into a fresh
    // document.
    PLDocument reread;
    EXPECT_TRUE(reread.readFromFile(written, true, nullptr));

    // Cancel writes nothing.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    sheet = PLTemplateChooserSheetController::runModalSheetForWindow(window, document);
    sheet->viewController()->nameField()->setText(QStringLiteral("Other"));
    // Starts at -1, which is neither answer, so 0 below proves that the completion was called.
    int answer = -1;
    sheet->setCompletion([&answer](int given, const QString&) { answer = given; });
    sheet->viewController()->cancelButton()->click();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    // Objects given to deleteLater() wait for an event loop the test doesn't return to. Delivering
    // those events here removes closed sheets while the document's window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TemplateChooserTest, PickingModeTellsTheDelegateOnlyOnOk)
{
    ASSERT_TRUE(writeTemplate(QStringLiteral("Mine")));
    // `host` and `delegate` are locals used by the sheets, so they have to live until the deferred
    // deletion at the end of the test.
    QWidget host;
    host.show();
    ChooserRecordingDelegate delegate;
    PLTemplateChooserSheetController* sheet
        = PLTemplateChooserSheetController::runModalSheetForWindow(&host, &delegate);
    PLTemplateChooserViewController* chooser = sheet->viewController();
    EXPECT_EQ(chooser->categories().size(), 1);
    EXPECT_FALSE(chooser->openButton()->isVisibleTo(chooser));
    chooser->setSelectedTemplate(QStringLiteral("Mine"));
    // Selecting a card changes the sheet's own answer at once, yet the delegate hears nothing
    // until OK.
    EXPECT_EQ(sheet->selectedTemplate(), QStringLiteral("Mine"));
    chooser->cancelButton()->click();
    EXPECT_TRUE(delegate.chosen.isEmpty());

    sheet = PLTemplateChooserSheetController::runModalSheetForWindow(&host, &delegate);
    sheet->viewController()->setSelectedTemplate(QStringLiteral("PLTemplateNightShift"));
    sheet->viewController()->okButton()->click();
    // The delegate gets the identifier and not the translated caption. Comparing the whole list
    // also rules out a second call.
    EXPECT_EQ(delegate.chosen, QStringList({ "PLTemplateNightShift" }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TemplateChooserTest, AFailedSaveIsReportedAndWritesNothing)
{
    controller->newDocument();
    PLDocument* document = controller->documents().constFirst();
    // The templates folder is a file: nothing can be written into it.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file in the folder's place makes the write fail whatever rights the tests run with;
    // a read-only folder would not stop an administrator.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << blocker.errorString().toStdString();
    blocker.close();
    // Cleared so that the text checked below can come from this save alone.
    controller->clearLastAlert();
    PLTemplateChooserSheetController* sheet
        = PLTemplateChooserSheetController::runModalSheetForWindow(controller->windowForDocument(document), document);
    // Starts non-empty, so an empty value below shows that the completion was called with an empty
    // path and not that it was left out.
    QString written = QStringLiteral("unset");
    sheet->setCompletion([&written](int, const QString& target) { written = target; });
    sheet->viewController()->okButton()->click();
    EXPECT_TRUE(written.isEmpty());
    // Compares the beginning alone, which leaves room for details after the translated message.
    EXPECT_TRUE(controller->lastAlertText().startsWith(
        PLLocalizedString(QStringLiteral("PLTemplateChooserStrings"), QStringLiteral("SaveTemplateFailed"))))
        << controller->lastAlertText().toStdString();
    // TearDown removes a directory and would leave this file, and then the next SetUp could not
    // make the folder.
    QFile::remove(folder);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace {

// Counts pixels whose red, green and blue differences from `color` add up to less than 12; alpha
// is ignored. Near (10, 200, 30), the pixel (14, 196, 33) differs by 4 + 4 + 3 = 11 and counts,
// while (14, 196, 34) differs by 12 and does not.
int labelPixelsNear(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The sum is compared with 12 first and the resulting bool is added, so a pixel adds 1
            // or 0.
            count += std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                    + std::abs(pixel.blue() - color.blue())
                < 12;
        }
    }
    return count;
}

TEST(CollectionViewItemViewLabel, TwoLinesAndTheSelectionShapeInTheHighlightColour)
{
    PLCollectionViewItemViewLabel label;
    label.resize(170, 36);
    QPalette colors = label.palette();
    colors.setColor(QPalette::Highlight, QColor(10, 200, 30));
    colors.setColor(QPalette::Window, Qt::white);
    // Black text whatever palette the application was left with, so that no text pixel comes near the highlight.
    colors.setColor(QPalette::WindowText, Qt::black);
    colors.setColor(QPalette::Text, Qt::black);
    label.setPalette(colors);
    label.setAutoFillBackground(true);
    // Too long for one line at a width of 170, which forces the second line that the layout checks
    // need.
    label.setObjectValue(QStringLiteral("Standard schedule for the whole engineering department"));
    EXPECT_FALSE(label.captionLayout().secondLine.isEmpty());
    EXPECT_LE(label.captionLayout().secondLineRect.width(), 170);
    // Painted into an image filled beforehand: a grab's pixmap is not cleared where a widget leaves it to its
    // background, and kept a former owner's bytes now and then.
    const auto painted = [&label] {
        // The image has one pixel per label unit, so areas taken from the layout rectangles can be
        // compared with pixel counts.
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.render(&image);
        return image;
    };
    // The baseline before selection. Nothing painted so far comes close: white differs from the
    // highlight by 245 + 55 + 225 = 525, black by 10 + 200 + 30 = 240, and a grey at a letter's
    // edge by at least 190.
    EXPECT_EQ(labelPixelsNear(painted(), QColor(10, 200, 30)), 0);
    label.setIsSelected(true);
    const QImage selected = painted();
    // The shape behind both lines: most of the two lines' area is the highlight.
    const QRectF lines = label.captionLayout().firstLineRect.united(label.captionLayout().secondLineRect);
    // The text covers part of the shape, so a third of the area is enough. Two lines united to 160
    // by 30 have 4800 pixels, and more than 1600 would have to be highlight.
    EXPECT_GT(labelPixelsNear(selected, QColor(10, 200, 30)), int(lines.width() * lines.height() / 3));
}

} // namespace
