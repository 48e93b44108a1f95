#include "controls/ui/PLButton.h"
#include "controls/ui/PLColumnsTableView.h"
#include "foundation/PLImage.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "platform/PLUserDefaults.h"
#include "printing/PLPrintInfo.h"
#include "printing/PLPrintUnits.h"
#include "printing/TablePrintFixture.h"
#include "printing/TestPrintView.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrinterList.h"
#include "printing/views/PLPrintTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

TEST(PrintUnits, MarginsAndPaperSidesConvertAndRoundHalvesAway)
{
    const double cm = PLPrintInfo::CentimetreLengthUnit;
    const double in = PLPrintInfo::InchLengthUnit;
    struct Case
    {
        const char* name;
        double unit;
        double points;
        double shown;
    };
    const Case paper[] = {
        { "A4 width in mm", cm, 595, 210 },
        { "A4 height in mm", cm, 842, 297 },
        { "Letter width in mm", cm, 612, 216 },
        { "Letter height in mm", cm, 792, 279 },
        { "Letter width in inches", in, 612, 8.5 },
        { "Letter height in inches", in, 792, 11 },
    };
    for (const Case& c : paper) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(printPaperSizeForDisplay(c.points, c.unit), c.shown);
    }
    // 216 × 279 mm typed back as a custom size: 612 × 791 points.
    EXPECT_DOUBLE_EQ(printPaperSizeFromDisplay(216, cm), 612);
    EXPECT_DOUBLE_EQ(printPaperSizeFromDisplay(279, cm), 791);
    EXPECT_DOUBLE_EQ(printPaperSizeFromDisplay(8.5, in), 612);
    EXPECT_EQ(printPaperSizeUnitLabel(cm), QStringLiteral("mm"));
    EXPECT_EQ(printPaperSizeUnitLabel(in), QStringLiteral("in"));
    // A centimetre of margin shows 1.0 and is stored as 28 points; a half tenth rounds away from zero.
    EXPECT_DOUBLE_EQ(printMarginForDisplay(cm, cm), 1.0);
    EXPECT_DOUBLE_EQ(printMarginFromDisplay(1.0, cm), 28);
    EXPECT_DOUBLE_EQ(printMarginForDisplay(36, in), 0.5);
    EXPECT_DOUBLE_EQ(printMarginFromDisplay(0.25, in), 18);
    EXPECT_DOUBLE_EQ(printMarginFromDisplay(0.5, cm), 14);
}

namespace {

/// Two printers with papers of their own; counts the paper queries.
class PanelTestPrinters : public PLPrinterList
{
public:
    QStringList printerNames() const override { return { QStringLiteral("Office"), QStringLiteral("Plotter") }; }
    QList<PLPaperChoice> papersOfPrinter(const QString& name) const override
    {
        ++queries;
        if (name == QLatin1String("Plotter"))
            return { { QStringLiteral("A0"), QSizeF(2384, 3370) } };
        return { { QStringLiteral("A4"), QSizeF(595, 842) }, { QStringLiteral("Letter"), QSizeF(612, 792) } };
    }
    mutable int queries = 0;
};

/// The preview controller over a table print view of a small sheet, with a fake printer list.
class PreviewPanel : public TablePrintFixture
{
protected:
    void SetUp() override
    {
        PLPrintInfo::setLengthUnit(PLPrintInfo::CentimetreLengthUnit);
        PLPrinterList::setShared(printers);
        makeSheet(20);
        project()->setPrintInfo(settings);
        controller = std::make_unique<PLPrintPreviewViewController>(QSize(1200, 800), 40, &document);
        controller->setPrintView(printView(), nullptr);
        controller->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        controller.reset();
        PLPrinterList::setShared(nullptr);
    }
    PLPrintInfo& edited() { return *controller->printInfo(); }
    const PLPrintPreviewViewController::Panel& panel() { return controller->panel(); }
    PLUndoManager& undo() { return *controller->undoManager(); }

    std::shared_ptr<PanelTestPrinters> printers = std::make_shared<PanelTestPrinters>();
    std::unique_ptr<PLPrintPreviewViewController> controller;
};

} // namespace

TEST_F(PreviewPanel, EverySwitchWritesItsSettingAsOneUndoStep)
{
    struct Case
    {
        const char* name;
        QAbstractButton* control;
        std::function<bool(const PLPrintInfo&)> value;
    };
    const Case cases[] = {
        { "empty pages", panel().printEmptyPages, [](const PLPrintInfo& i) { return i.printEmptyPages(); } },
        { "today line", panel().printTodayIndicator, [](const PLPrintInfo& i) { return i.printTodayIndicator(); } },
        { "ID column", panel().printNumberColumn, [](const PLPrintInfo& i) { return i.printNumberColumn(); } },
        { "border", panel().printBorder,
            [](const PLPrintInfo& i) { return i.printBorderType() != PLPrintBorderType::None; } },
        { "all pages", panel().allPages,
            [](const PLPrintInfo& i) { return i.printRange() == PLPrintRange::AllPages; } },
        { "custom numbers", panel().pageNumbersManual, [](const PLPrintInfo& i) { return i.customPageNumbers(); } },
        { "header", panel().showHeader, [](const PLPrintInfo& i) { return i.drawsHeader(); } },
        { "footer", panel().showFooter, [](const PLPrintInfo& i) { return i.drawsFooter(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = c.value(edited());
        ASSERT_TRUE(c.control->isEnabled());
        c.control->click();
        QApplication::processEvents();
        EXPECT_NE(c.value(edited()), before);
        // The panel shows what the settings hold.
        EXPECT_EQ(c.control->isChecked(), c.value(edited()));
        ASSERT_TRUE(undo().canUndo());
        undo().undo();
        EXPECT_EQ(c.value(edited()), before);
        EXPECT_EQ(c.control->isChecked(), before);
    }

    // Popups and fields: the index or value is the stored one.
    panel().contentScale->setCurrentIndex(4);
    Q_EMIT panel().contentScale->activated(4);
    EXPECT_EQ(edited().contentScaleType(), PLPrintContentScaleType::Custom);
    EXPECT_TRUE(panel().scale->isEnabled());
    panel().scale->setValue(0.5);
    EXPECT_DOUBLE_EQ(edited().contentScaling(), 0.5);
    panel().topMargin->setValue(1.0);
    EXPECT_DOUBLE_EQ(edited().marginTop(), 28);
    panel().leftMargin->setValue(2.5);
    EXPECT_DOUBLE_EQ(edited().marginLeft(), 71);
    EXPECT_DOUBLE_EQ(panel().leftMargin->value(), 2.5);
    panel().portrait->click();
    EXPECT_EQ(edited().paperOrientation(), 0);
    EXPECT_TRUE(panel().portrait->isChecked());
    EXPECT_FALSE(panel().landscape->isChecked());
    panel().showHeader->click();
    ASSERT_TRUE(panel().headerColumns->isEnabled());
    panel().headerColumns->setValue(2);
    EXPECT_EQ(edited().headerColumns(), 2u);
}

TEST_F(PreviewPanel, TheRefreshEnablesByHeaderFooterLegendAndTimeline)
{
    // Header and footer off: their controls are off too; a table has no legend and no timeline.
    EXPECT_FALSE(panel().headerColumns->isEnabled());
    EXPECT_FALSE(panel().headerImage->isEnabled());
    EXPECT_FALSE(panel().showHeaderBorder->isEnabled());
    EXPECT_FALSE(panel().footerColumns->isEnabled());
    EXPECT_FALSE(panel().legend->isEnabled());
    EXPECT_EQ(panel().legend->currentIndex(), -1);
    EXPECT_FALSE(panel().legendImage->isEnabled());
    EXPECT_FALSE(panel().showAllColumns->isEnabled());
    EXPECT_FALSE(panel().fitTimeline->isEnabled());
    EXPECT_TRUE(panel().repeatingColumnsBox->isEnabled());
    edited().setDrawsFooter(true);
    EXPECT_TRUE(panel().footerColumns->isEnabled());
    EXPECT_TRUE(panel().footerImage->isEnabled());
    EXPECT_TRUE(panel().showFooterBorder->isEnabled());

    // A view with a legend: the image popup follows the legend type.
    auto legendView = std::make_unique<TestPrintView>(&document);
    legendView->legend = true;
    controller->setPrintView(std::move(legendView), nullptr);
    EXPECT_TRUE(panel().legend->isEnabled());
    EXPECT_EQ(panel().legend->currentIndex(), 0);
    EXPECT_FALSE(panel().legendImage->isEnabled());
    EXPECT_EQ(panel().legendImage->currentIndex(), -1);
    panel().legend->setCurrentIndex(2);
    Q_EMIT panel().legend->activated(2);
    EXPECT_EQ(edited().legendPrintType(), PLLegendPrintType::EveryPage);
    EXPECT_TRUE(panel().legendImage->isEnabled());
    EXPECT_EQ(panel().legendImage->currentIndex(), 0);
    EXPECT_FALSE(panel().repeatingColumnsBox->isEnabled());
}

TEST_F(PreviewPanel, PaperSizesShowInTheUnitAndFollowOrientationAndTheCustomItem)
{
    // The stored printer is not installed: "any printer" with the standard papers.
    edited().setPrinterName(QStringLiteral("Gone"));
    EXPECT_EQ(panel().printer->currentIndex(), 0);
    EXPECT_TRUE(controller->currentPrinterName().isEmpty());
    ASSERT_GE(panel().paperSize->findText(QStringLiteral("A4")), 0);
    EXPECT_GE(panel().paperSize->findText(QPageSize(QPageSize::Executive).name()), 0);

    // A4 in landscape: the width field shows 297, the height 210; the fields are for custom sizes only.
    const int a4 = panel().paperSize->findText(QStringLiteral("A4"));
    panel().paperSize->setCurrentIndex(a4);
    Q_EMIT panel().paperSize->activated(a4);
    EXPECT_EQ(edited().paperSize(), QSizeF(842, 595));
    EXPECT_EQ(panel().paperWidth->text(), QStringLiteral("297"));
    EXPECT_EQ(panel().paperHeight->text(), QStringLiteral("210"));
    EXPECT_FALSE(panel().paperWidth->isEnabled());
    EXPECT_EQ(panel().paperSizeUnit->text(), QStringLiteral("mm"));

    // Letter typed as a custom size.
    const int custom = panel().paperSize->count() - 1;
    panel().paperSize->setCurrentIndex(custom);
    Q_EMIT panel().paperSize->activated(custom);
    EXPECT_EQ(controller->currentPaperName(),
        PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("Custom")));
    ASSERT_TRUE(panel().paperWidth->isEnabled());
    panel().paperWidth->setText(QStringLiteral("216"));
    panel().paperHeight->setText(QStringLiteral("279"));
    Q_EMIT panel().paperWidth->editingFinished();
    EXPECT_EQ(edited().paperSize(), QSizeF(612, 791));

    // A zero size is refused and the fields show the stored size again.
    panel().paperWidth->setText(QStringLiteral("0"));
    Q_EMIT panel().paperWidth->editingFinished();
    EXPECT_EQ(edited().paperSize(), QSizeF(612, 791));
    EXPECT_EQ(panel().paperWidth->text(), QStringLiteral("216"));

    // A named printer lists its papers; the list is asked once per printer, not on every refresh.
    const int office = panel().printer->findText(QStringLiteral("Office"));
    ASSERT_GT(office, 0);
    panel().printer->setCurrentIndex(office);
    Q_EMIT panel().printer->activated(office);
    EXPECT_EQ(edited().printerName(), QStringLiteral("Office"));
    EXPECT_EQ(panel().paperSize->count(), 4); // A4, Letter, separator, Custom
    const int queries = printers->queries;
    controller->printView()->lastPage();
    controller->printView()->firstPage();
    controller->updateData();
    EXPECT_EQ(printers->queries, queries);
}

TEST_F(PreviewPanel, ImagePopupsAskForAFileOnlyWithoutAStoredImage)
{
    edited().setDrawsHeader(true);
    // Left without an image: a chooser opens; cancelling returns the popup to the stored position.
    panel().headerImage->setCurrentIndex(1);
    Q_EMIT panel().headerImage->activated(1);
    ASSERT_NE(controller->imageFileDialog(), nullptr);
    controller->imageFileDialog()->reject();
    EXPECT_EQ(panel().headerImage->currentIndex(), 0);
    EXPECT_FALSE(edited().headerImage());

    // An unreadable file stores nothing; a readable one is stored at the chosen position.
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    EXPECT_FALSE(controller->takeImageFile(0, 1, junk));
    EXPECT_FALSE(edited().headerImage());
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(logo));
    EXPECT_TRUE(controller->takeImageFile(0, 1, logo));
    ASSERT_TRUE(edited().headerImage());
    EXPECT_EQ(panel().headerImage->currentIndex(), 1);

    // With an image, right moves it without asking; none removes it.
    QApplication::processEvents();
    panel().headerImage->setCurrentIndex(2);
    Q_EMIT panel().headerImage->activated(2);
    EXPECT_EQ(edited().headerImageType(), PLPrintImagePosition::Right);
    EXPECT_TRUE(edited().headerImage());
    panel().headerImage->setCurrentIndex(0);
    Q_EMIT panel().headerImage->activated(0);
    EXPECT_FALSE(edited().headerImage());
    panel().headerImage->setCurrentIndex(1);
    Q_EMIT panel().headerImage->activated(1);
    EXPECT_NE(controller->imageFileDialog(), nullptr);
    controller->imageFileDialog()->reject();
}

TEST_F(PreviewPanel, RepeatingColumnsAreAddedReorderedBetweenRowsAndDraggedOut)
{
    // Add through the columns menu the print view fills.
    QMenu* menu = controller->columnsMenu();
    ASSERT_GE(menu->actions().size(), 2);
    menu->actions().at(0)->trigger();
    controller->updateData();
    menu->actions().at(0)->trigger();
    controller->updateData();
    QAbstractItemModel* model = panel().repeatingColumns->model();
    ASSERT_EQ(model->rowCount(), 2);
    const QStringList before = controller->printView()->repeatingColumns();

    // Drag the second row: onto a row is refused, between rows moves it to the top.
    std::unique_ptr<QMimeData> dragged(model->mimeData({ model->index(1, 0) }));
    EXPECT_FALSE(model->canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model->index(0, 0)));
    EXPECT_FALSE(model->dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model->index(0, 0)));
    EXPECT_EQ(controller->printView()->repeatingColumns(), before);
    ASSERT_TRUE(model->dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_EQ(controller->printView()->repeatingColumns(), (QStringList { before[1], before[0] }));
    EXPECT_EQ(undo().undoActionName(),
        PLLocalizedString(
            QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionSetPrintInfoRepeatingColumns")));

    // Dragged out of the table: the row goes.
    panel().repeatingColumns->selectRow(0);
    std::unique_ptr<QMimeData> out(model->mimeData({ model->index(0, 0) }));
    EXPECT_TRUE(panel().repeatingColumns->dragEnded(panel().repeatingColumns->mapToGlobal(QPoint(-200, -200))));
    EXPECT_EQ(controller->printView()->repeatingColumns(), QStringList { before[0] });
    EXPECT_EQ(model->rowCount(), 1);
}

TEST_F(PreviewPanel, SectionsShareOneLabelColumnAndTheKeyLoopRunsThroughTheOptions)
{
    EXPECT_GT(controller->labelColumnWidth(), 13);
    EXPECT_LE(controller->labelColumnWidth(), 113);
    const QList<QWidget*> loop = controller->keyViewLoop();
    ASSERT_FALSE(loop.isEmpty());
    EXPECT_EQ(loop.first(), panel().printer);
    EXPECT_EQ(loop.last(), panel().deleteRepeatingColumns);
    EXPECT_TRUE(loop.contains(controller->rememberCheckBox()));
    // Views without columns leave the table out of the loop.
    controller->setPrintView(std::make_unique<TestPrintView>(&document), nullptr);
    EXPECT_EQ(controller->keyViewLoop().last(), panel().footerImage);
}

TEST_F(PreviewPanel, TheEntriesRangePopupFollowsTheStoredRangeAndItsFirstItemClearsIt)
{
    EXPECT_EQ(panel().entriesRange->currentIndex(), 0);
    PLPrintEntriesRangeProps ids = PLPrintEntriesRangeProps::unlimited();
    ids.printRange = PLPrintEntryRangeType::IdRange;
    ids.idFrom = 2;
    ids.idTo = 5;
    edited().setEntriesPrintRangeProps(ids);
    // Settings that print an ID range do not show "All".
    EXPECT_EQ(panel().entriesRange->currentIndex(), 1);
    panel().entriesRange->setCurrentIndex(0);
    Q_EMIT panel().entriesRange->activated(0);
    EXPECT_EQ(edited().printEntryRange(), PLPrintEntryRangeType::AllEntries);
    EXPECT_EQ(edited().entriesPrintRangeProps(), PLPrintEntriesRangeProps::unlimited());
    // A cancelled range sheet puts the popup back on what the settings hold.
    panel().entriesRange->setCurrentIndex(1);
    controller->onEntriesPrintRangeDidCancel();
    EXPECT_EQ(panel().entriesRange->currentIndex(), 0);
}

TEST_F(PreviewPanel, TheOptionsOpenWholeAndTheWheelOverAPopupScrollsThemUnlessItHasTheFocus)
{
    // Without a width of the user's the options show their controls whole beside the scroll bar.
    ASSERT_FALSE(
        PLUserDefaults::standardUserDefaults().hasStoredValue(PLPrintPreviewViewController::InspectorWidthKey));
    EXPECT_GE(controller->inspector()->width(), controller->optionsPanelWidth());
    EXPECT_GE(panel().landscape->mapTo(controller->inspector(), QPoint(panel().landscape->width(), 0)).x(), 0);
    EXPECT_LE(panel().landscape->mapTo(controller->inspector(), QPoint(panel().landscape->width(), 0)).x(),
        controller->inspector()->width());

    // The wheel over the scale pop-up leaves its choice (it scrolls the panel) until the pop-up has the focus.
    QComboBox* scale = panel().contentScale;
    const int index = scale->currentIndex();
    const auto wheel = [scale] {
        const QPointF at(scale->width() / 2.0, scale->height() / 2.0);
        QWheelEvent event(at, scale->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(scale, &event);
    };
    wheel();
    EXPECT_EQ(scale->currentIndex(), index);
    // With the focus the pop-up takes the wheel.
    scale->setFocus();
    wheel();
    EXPECT_NE(scale->currentIndex(), index);
}
