#include "ScreenTestSupport.h"
#include "controls/ui/PLDatePicker.h"
#include "dialogs/ui/PLCostRateTableSheetController.h"
#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/Fixtures.h"
#include "support/GeneratedPlan.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// A rectangle of a widget on the screen, in the grabbed image's pixels.
QRect screenRectOf(const QWidget* widget, qreal ratio)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return QRectF(QPointF(origin) * ratio, QSizeF(widget->size()) * ratio).toRect();
}

} // namespace

// Edit Cost Rate Tables of a work resource in the real window, with the keyboard: "+", the new row's date typed,
// Tab, 120, Tab, OK. The rate is the new row's, the standard row keeps its values, and no cell but the one with
// the keyboard shows its text selected.
TEST(CostRateTableScreen, TheKeyboardTypesIntoTheNewRowItTabsTo)
{
    PL_REQUIRE_WINDOW_MANAGER();
    PLViewRegistry::registerStandardViews();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Rates.plp6"));
    {
        PLDocument document;
        fillGeneratedPlan(*document.project(), 12, true);
        ASSERT_TRUE(writeFixtureFile(file, document.project()->exportPLPFileAsTemplate(false)));
    }
    auto controller = std::make_unique<PLDocumentController>();
    PLDocumentWindow* window = openWindowForFile(*controller, file);
    ASSERT_NE(window, nullptr);
    PLProject* project = window->document()->project();
    const std::shared_ptr<PLResource> resource = project->resources().first();
    const PLResourceCostRateTableItem standard = *resource->costRateTableAtIndex(0)->first();

    auto* sheet = PLCostRateTableSheetController::runModalSheetWithResource(resource.get(), window);
    ASSERT_NE(sheet, nullptr);
    // An ended sheet deletes itself at a later turn of the event loop, which a click or a wait may give it.
    const QPointer<PLCostRateTableSheetController> watched(sheet);
    ASSERT_TRUE(waitForWindowShown(sheet, "the cost-rate sheet shows"));
    ASSERT_TRUE(waitForKeyboard(sheet));
    ASSERT_TRUE(clickOnDisplay(sheet->addButton(), sheet->addButton()->rect().center()));
    auto* date = dynamic_cast<PLDatePicker*>(sheet->cellField(1, PLCostRateTableSheetController::StartDate));
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(keyStepDone([date] { return date->hasFocus(); })) << "the new row's date has the keyboard";
    const PLDateTime effective = startOfDay(project->currentDate()) + 3 * PLMinutesPerDay;
    ASSERT_TRUE(typeOnDisplay(date->cell().formatter().editingStringForObjectValue(nsDateFromDateTime(effective))));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Tab") }));
    QLineEdit* rate = sheet->cellField(1, PLCostRateTableSheetController::StandardRate);
    ASSERT_TRUE(keyStepDone([rate] { return rate->hasFocus(); })) << "Tab goes to the new row's standard rate";
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("120")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Tab") }));
    ASSERT_TRUE(waitForDeferredWork("the typed rate is taken"));

    // No cell shows its text selected but the one with the keyboard: the standard row's cells none.
    const QImage grabbed = sheet->screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-cost-rate-table-new-row"));
    const qreal ratio = grabbed.devicePixelRatio();
    const QColor highlight = sheet->costRateTable()->palette().color(QPalette::Active, QPalette::Highlight);
    const auto highlighted = [&](const QWidget* field) {
        int count = 0;
        const QRect area = screenRectOf(field, ratio).intersected(grabbed.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += colorsMatch(grabbed.pixelColor(x, y), highlight, 30) ? 1 : 0;
        }
        return count;
    };
    for (const int column : { PLCostRateTableSheetController::StandardRate,
             PLCostRateTableSheetController::OvertimeRate, PLCostRateTableSheetController::PerUseCost }) {
        EXPECT_EQ(highlighted(sheet->cellField(0, column)), 0) << "column " << column;
    }
    EXPECT_EQ(highlighted(sheet->cellField(1, PLCostRateTableSheetController::StandardRate)), 0);

    ASSERT_TRUE(clickOnDisplay(sheet->okButton(), sheet->okButton()->rect().center()));
    ASSERT_TRUE(waitUntil([watched] { return !watched || watched->isEnded(); }, "OK ends the sheet"));
    const PLCostRateTable& table = *resource->costRateTableAtIndex(0);
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table.at(0)->costPerUse(), standard.costPerUse());
    EXPECT_EQ(table.at(0)->standardRate(), standard.standardRate());
    EXPECT_EQ(table.at(1)->startDate(), effective);
    EXPECT_DOUBLE_EQ(PLResource::rateValueWithRate(table.at(1)->standardRate(), PLRateFormat::PerHour, project), 120);

    window->document()->updateChangeCount(PLDocumentChangeType::Cleared);
    controller.reset();
    PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLDocumentWindowRestorableStates"));
}
