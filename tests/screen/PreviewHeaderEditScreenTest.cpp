/*
 * Types a page header inside the print preview of a real document window, then checks the
 * resulting text, the pixels on the screen and the inspector's controls. The window's controller
 * opens the preview, its print info turns the header on, a click gives the header view an editor
 * for one cell, and the format bar's popup adds a field to that editor. Deferred work is awaited
 * between these steps, since the next one relies on the finished layout or insertion. Input goes
 * straight to the widgets through QTest, so an X server is enough and no window manager is
 * required.
 */
#include "ScreenTestSupport.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "platform/PLCommandId.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrintTextFormatBar.h"
#include "printing/ui/PLPrintTokenTextView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Turns a rectangle in widget coordinates into pixels of a screen grab by scaling both its global
// origin and its size. With a ratio of 2, an 80 by 20 cell at global (100, 50) becomes 160 by 40
// at (200, 100).
QRect headerEditScreenPixels(const QWidget* widget, const QRectF& local, qreal ratio)
{
    const QPointF origin = widget->mapToGlobal(local.topLeft().toPoint());
    return QRectF(origin * ratio, local.size() * ratio).toRect();
}

} // namespace

// The window's Print command opens the preview; a click into the header's left cell, typing and a field from
// the insert popup write the header on the page, and the inspector shows the options filled.
TEST(PreviewHeaderEditScreen, TheHeaderIsTypedOnThePageWithAFieldFromTheInsertPopup)
{
    PL_REQUIRE_X_SERVER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bridge.xml"));
    ASSERT_TRUE(copyTestData(QStringLiteral("mspdi/scaling.xml"), file));
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(window->controller()->performCommand(PLCommandId::ShowPrintPreview));
    ASSERT_TRUE(waitUntil([&] { return window->controller()->isPrintPreviewActive(); }, "the print preview shows"));
    PLPrintPreviewViewController* preview = window->controller()->printPreviewSupport().preview();
    ASSERT_NE(preview, nullptr);
    preview->printInfo()->setDrawsHeader(true);
    ASSERT_TRUE(waitForDeferredWork("the page is laid out with its header"));
    PLPrintPreviewHeaderFooterView* header = preview->centerView()->pageController()->headerView();
    ASSERT_TRUE(header->isVisible());
    // Copied here because the same rectangle is needed for the pixel check after the edit has
    // ended.
    const QRectF cell = header->cellLayout().cells[0];
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, cell.center().toPoint());
    ASSERT_NE(header->currentEditor(), nullptr);
    // The window's Undo, chosen from its menu, undoes the typing while the editor has the focus.
    QTest::keyClicks(header->currentEditor(), QStringLiteral("Draft"));
    // Looked up by its shortcut, so the wording of the menu entry doesn't matter.
    QAction* undo = nullptr;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->shortcuts().contains(QKeySequence(QKeySequence::Undo)))
            undo = action;
    }
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(header->currentEditor()->hasFocus());
    // The menu is never really opened, so its signal is sent by hand to let connected code refresh
    // the action before its enabled state is checked.
    for (QObject* owner : undo->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner))
            Q_EMIT menu->aboutToShow();
    }
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    // A single Undo must take back all five letters of "Draft", leaving the editor open but empty.
    EXPECT_TRUE(header->currentEditor()->toPlainText().isEmpty());
    QTest::keyClicks(header->currentEditor(), QStringLiteral("Sheet "));
    QComboBox* insert = preview->textFormatContainer()->insertFieldPopup();
    ASSERT_TRUE(insert->isVisible());
    // findData gives -1 when the entry is absent; asking for more than 0 also rules out the
    // popup's first entry.
    const int number = insert->findData(QStringLiteral("PLPrintPageNumber"));
    ASSERT_GT(number, 0);
    insert->setCurrentIndex(number);
    // Setting the index from code doesn't emit activated, which Qt keeps for a choice by the user,
    // so the test emits it itself.
    Q_EMIT insert->activated(number);
    ASSERT_TRUE(waitForDeferredWork("the field is inserted"));
    ASSERT_NE(header->currentEditor(), nullptr) << "the insert popup ends no edit";
    // A click outside the cells ends the edit.
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(header->width() - 1, header->height() - 1));
    ASSERT_TRUE(waitForDeferredWork("the edit ends and the page is drawn"));
    EXPECT_EQ(header->currentEditor(), nullptr);
    // The typed "Sheet " keeps its trailing space and the field is shown as the page's number,
    // which gives "Sheet 1".
    EXPECT_EQ(header->displayText(0)->toPlainText(), QStringLiteral("Sheet 1"));

    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QImage grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-preview-header-edit"));
    const qreal ratio = grabbed.devicePixelRatio();
    EXPECT_TRUE(areaHoldsDrawing(grabbed, headerEditScreenPixels(header, cell, ratio).intersected(grabbed.rect()),
        Qt::white, 40, QStringLiteral("screen-preview-header-edit")));
    // The inspector shows the options of the settings.
    EXPECT_EQ(preview->panel().printer->currentIndex(), 0);
    EXPECT_TRUE(preview->panel().showHeader->isChecked());
    EXPECT_GE(preview->panel().paperSize->currentIndex(), 0);
    EXPECT_GT(preview->panel().topMargin->value(), 0);
    // Cancels while the window and its controller are still alive, then lets the deferred part of
    // closing run.
    window->controller()->printPreviewOnBtnCancelClicked();
    EXPECT_TRUE(waitForDeferredWork("the preview closes"));
}
