#pragma once

#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintTableGeometryFromGrid.h"
#include "printing/views/PLPrintTableView.h"
#include "styles/PLColor.h"
#include "support/FixedClock.h"
#include "support/TestSheet.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <gtest/gtest.h>

#include <memory>

/// A task sheet of a real project (its tasks, the Entry table's columns) and a table print view over it on
/// A4 landscape with margins of 28 points, an opaque grid colour and both kinds of grid lines. The project is
/// made on a fixed day (Monday 2 March 2026), so that where its months and weeks fall on the pages does not
/// depend on the day the tests run.
class TablePrintFixture : public ::testing::Test
{
protected:
    void makeSheet(uint64_t tasks)
    {
        project()->createTasks(tasks, 0);
        uint64_t id = 1;
        for (const auto& task : project()->visibleTasks()) {
            task->setIsNull(false);
            task->setName(QStringLiteral("Task %1").arg(id++));
        }
        sheet = std::make_unique<TestSheet>(&document);
        sheetView = sheet.get();
        sheet->reloadData();
        config()->setGridColor(PLColor::colorWithColor(QColor(0, 0, 0)));
        config()->setDrawsHorizontalTableGridLines(true);
        config()->setDrawsVerticalTableGridLines(true);
        settings = std::make_shared<PLPrintInfo>(&document);
        quietly([&] {
            settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
            settings->setPaperOrientation(1);
        });
    }
    PLProject* project() { return document.project(); }
    PLGridViewDisplayConfig* config() { return sheetView->displayConfig(); }
    std::shared_ptr<PLPrintTableGeometry> geometry() { return printTableGeometryForGridView(*sheetView); }
    /// A print view over the sheet as it is now, laid out with the settings.
    std::unique_ptr<PLPrintTableView> printView()
    {
        auto view = std::make_unique<PLPrintTableView>(&document, geometry());
        view->setConfig(settings);
        return view;
    }
    template <class F> void quietly(F change)
    {
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        change();
        settings->setRegisterUndo(true);
        settings->setNotify(true);
        settings->undoManager()->removeAllActions();
    }

    FixedClock clock { dateTimeFromYearMonthDay(2026, 3, 2) + 10 * 60 };
    PLDocument document;
    std::unique_ptr<TestSheet> sheet;
    /// The sheet, also after a window took it over.
    TestSheet* sheetView = nullptr;
    std::shared_ptr<PLPrintInfo> settings;
};
