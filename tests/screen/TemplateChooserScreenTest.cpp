/*
 * Drives the template chooser and the preferences in real windows and judges them by widget state
 * and by pixels grabbed from the screen. Both tests build a document controller, reach the window
 * through its shared controller, wait until it is shown and only then grab. Shared state outlives
 * a test: the user defaults, the templates folder and the list of missing localized strings. The
 * tests therefore clear the string list at the start and remove the changed setting or template
 * files at the end. The controller goes last, followed by a wait for its windows.
 */
#include "ScreenTestSupport.h"
#include "document/PLUserTemplates.h"
#include "document/ui/PLCollectionViewItemViewLabel.h"
#include "document/ui/PLDocumentController.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "document/ui/PLTemplateChooserWindowController.h"
#include "document/ui/PLTemplatePreviewItemView.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLPreferencesWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Grabs the part of the screen the window covers, so whatever lies on top of it is in the picture
// too. The picture starts at the window's inner corner, which lets callers look up positions
// mapped to the window. Without a screen the result is a null image and nothing is saved.
QImage grabChooserTestWindow(QWidget* window, const QString& name)
{
    QImage image;
    if (QScreen* screen = window->screen()) {
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        image = screen->grabWindow(0, origin.x(), origin.y(), window->width(), window->height()).toImage();
        saveTestImage(image, name);
    }
    return image;
}

// A new user starts the application with nothing to open: the chooser shows the standard templates in a
// row and the user's own template with its cached picture; a double click on a card opens a document.
TEST(TemplateChooserScreen, LaunchShowsTheChooserAndACardMakesADocument)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    // Emptied here so that the check near the end reports only strings looked up during this test.
    PLLocalizedStringResetMissingKeys();
    // With no stored choice, the launch below follows the default, as it would for a new user.
    PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLShouldShowTemplateChooser"));
    auto controller = std::make_unique<PLDocumentController>();
    const QString folder = controller->userTemplatesFolder();
    ASSERT_TRUE(writeGeneratedNativeFile(folder + QStringLiteral("/Roadmap.plt6"), 4, QStringLiteral("Roadmap"), true));
    // One solid colour stays the same at any scaling, so a single pixel of the card is enough to
    // recognise the picture.
    QImage cached(680, 520, QImage::Format_ARGB32);
    cached.fill(QColor(220, 40, 40));
    ASSERT_TRUE(cached.save(folder + QStringLiteral("/Roadmap.png"), "PNG"));

    // Template and picture have to be in the folder by now, because this call opens the chooser
    // that lists them.
    controller->applicationDidFinishLaunching({});
    PLTemplateChooserWindowController* shared = PLTemplateChooserWindowController::sharedController();
    ASSERT_TRUE(shared->isVisible()) << "launch with nothing to open shows the chooser";
    EXPECT_TRUE(controller->documents().isEmpty());
    QDialog* window = shared->window();
    // Room for five cards in a row beside the category list.
    window->resize(1250, 680);
    ASSERT_TRUE(waitForWindowShown(window, "the chooser shows"));
    PLTemplateChooserViewController* chooser = shared->viewController();
    // The order matters: pictures first, then the deferred drawing, then the grab. An earlier grab
    // could catch cards without their pictures.
    ASSERT_TRUE(waitUntil([chooser] { return !chooser->picturesPending(); }, "the cards' pictures are made"));
    ASSERT_TRUE(waitForDeferredWork("the cards are drawn"));
    const QImage image = grabChooserTestWindow(window, QStringLiteral("template-chooser"));
    ASSERT_FALSE(image.isNull());

    // The four standard cards in one row from x = 10, each with its caption under it, then the user's own.
    ASSERT_GE(chooser->cards().size(), 5u);
    QWidget* content = chooser->collectionContent();
    const QColor base = content->palette().color(QPalette::Base);
    // Cards 0 to 3 are the standard ones and card 4 is the user's. Their left edges are expected
    // at 10, 203, 396, 589 and 782.
    for (size_t i = 0; i < 5; ++i) {
        PLTemplatePreviewItemView* card = chooser->cards()[i];
        EXPECT_EQ(card->x(), 10 + int(i) * 193) << i;
        EXPECT_EQ(card->y(), chooser->cards()[0]->y());
        // The caption's geometry is relative to its card, so it is shifted by the card's place in
        // the window to match the grabbed image.
        const QPoint cardOrigin = card->mapTo(window, QPoint(0, 0));
        const QRect label = card->label()->geometry().translated(cardOrigin);
        EXPECT_TRUE(areaHoldsDrawing(image, label, base, 40, QStringLiteral("template-chooser"))) << "caption " << i;
    }
    // The user template's card shows its cached picture.
    PLTemplatePreviewItemView* roadmap = chooser->cards()[4];
    EXPECT_EQ(roadmap->caption(), QStringLiteral("Roadmap"));
    // The image frame is given in card coordinates and is the same for all cards, hence the
    // mapping from this card to the window.
    const QPoint pictureCentre = roadmap->mapTo(window, PLTemplatePreviewItemView::imageFrame.center().toPoint());
    EXPECT_TRUE(pixelIs(image, pictureCentre, QColor(220, 40, 40), 12, QStringLiteral("template-chooser")));
    // The category list shows its rows.
    QListView* categories = chooser->categoryTable();
    EXPECT_EQ(categories->model()->rowCount(), 2);
    // visualRect answers in viewport coordinates, so the mapping starts at the viewport; starting
    // at the list view would miss its frame.
    const QRect firstRow = categories->visualRect(categories->model()->index(0, 0))
                               .translated(categories->viewport()->mapTo(window, QPoint(0, 0)));
    EXPECT_TRUE(areaHoldsDrawing(
        image, firstRow, categories->palette().color(QPalette::Base), 40, QStringLiteral("template-chooser")));

    // A double click on the night-shift card: the chooser goes, the document's window comes.
    QTest::mouseDClick(chooser->cards()[3], Qt::LeftButton, {}, QPoint(60, 60));
    // There is no wait here: the chooser must be hidden and the document made by the time the
    // double click returns.
    EXPECT_FALSE(shared->isVisible());
    ASSERT_EQ(controller->documents().size(), 1);
    PLDocumentWindow* documentWindow = controller->windowForDocument(controller->documents().constFirst());
    ASSERT_NE(documentWindow, nullptr);
    ASSERT_TRUE(waitForWindowShown(documentWindow, "the new document's window shows"));
    grabChooserTestWindow(documentWindow, QStringLiteral("template-chooser-document"));
    // Checked after the document window was shown, so its strings count as well as the chooser's.
    // The missing keys themselves are printed on failure.
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty()) << PLLocalizedStringMissingKeys().join(u' ').toStdString();

    // The document is marked unchanged before it is closed, so closing does not meet unsaved
    // changes.
    controller->documents().constFirst()->updateChangeCount(PLDocumentChangeType::Cleared);
    controller->closeDocument(controller->documents().constFirst());
    // Removes the whole folder with the template and its picture; left behind, they would add a
    // card to the next chooser.
    QDir(folder).removeRecursively();
    // The window, chooser and card pointers above must not be used from here on.
    controller.reset();
    EXPECT_TRUE(waitForDeferredWork("the controller's windows go"));
}

// The preferences keep a changed setting: it is in the user defaults at once and shows again next time.
TEST(TemplateChooserScreen, PreferencesKeepAChangedSetting)
{
    PL_REQUIRE_X_SERVER();
    PLLocalizedStringResetMissingKeys();
    auto controller = std::make_unique<PLDocumentController>();
    PLPreferencesWindowController* preferences = PLPreferencesWindowController::sharedController();
    preferences->showWindow();
    ASSERT_TRUE(waitForWindowShown(preferences, "the preferences show"));
    const QImage before = grabChooserTestWindow(preferences, QStringLiteral("preferences"));
    // The pixel near the top left corner gives the background colour, and the whole window is
    // searched for drawing that differs from it.
    EXPECT_TRUE(areaHoldsDrawing(
        before, QRect(QPoint(0, 0), preferences->size()), before.pixelColor(1, 1), 40, QStringLiteral("preferences")));

    QComboBox* zoom = preferences->zoomLevelPopUp();
    zoom->setFocus();
    // Down twice from 100 % (index 4 is 150 %): the keyboard, as a user would.
    QTest::keyClick(zoom, Qt::Key_Down);
    QTest::keyClick(zoom, Qt::Key_Down);
    // Each Down moves the choice by one, so the box has to start at index 4: 4, then 5, then 6.
    // Another default would fail here.
    EXPECT_EQ(zoom->currentIndex(), 6);
    // The stored value is the index, not the percentage, and it is read while the window is still
    // open: no closing or confirming is needed to keep it.
    EXPECT_EQ(PLUserDefaults::standardUserDefaults().integerForKey(QStringLiteral("PLDefaultsDefaultZoomLevel")), 6);
    preferences->close();
    ASSERT_TRUE(waitForDeferredWork("the preferences close"));
    // Closing only hides the window, so the same controller and the same combo box pointer serve
    // for the second showing.
    preferences->showWindow();
    ASSERT_TRUE(waitForWindowShown(preferences, "the preferences show again"));
    EXPECT_EQ(zoom->currentIndex(), 6) << "shown again from the kept value";
    grabChooserTestWindow(preferences, QStringLiteral("preferences-kept"));
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty()) << PLLocalizedStringMissingKeys().join(u' ').toStdString();

    preferences->close();
    // The defaults outlive the controller, so the key is removed to give later tests the default
    // zoom again.
    PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDefaultsDefaultZoomLevel"));
    controller.reset();
    EXPECT_TRUE(waitForDeferredWork("the controller's windows go"));
}

} // namespace
