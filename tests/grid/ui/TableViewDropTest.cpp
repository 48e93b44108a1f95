// Drops on a sheet's rows: drop kinds, target rows, insertion marks, scrolling near the edges, and the
// sheet's two hooks.

#include "document/PLDocument.h"
#include "grid/PLRowDrop.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "support/TestTableSheet.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

/// Records what the hooks are asked and answers the mark kind a test sets.
class DropSheet : public TestTableSheet
{
public:
    using TestTableSheet::TestTableSheet;

    int acceptDropWithType(const QString& kind, const QMimeData*, Qt::DropAction* operation, uint64_t* row) override
    {
        asked << QStringLiteral("%1 %2 %3").arg(kind).arg(*row).arg(int(*operation));
        return markKind;
    }
    bool performDropWithType(const QString& kind, const QMimeData*, Qt::DropAction operation, uint64_t row) override
    {
        performed << QStringLiteral("%1 %2 %3").arg(kind).arg(row).arg(int(operation));
        return true;
    }

    bool shouldStartDraggingOfRowAtIndex(uint64_t row) const override { return row != 1; }
    Qt::DropAction execRowDrag(std::unique_ptr<QMimeData> data, const QPixmap& image) override
    {
        dragged = std::move(data);
        dragImage = image;
        return Qt::IgnoreAction;
    }

    int markKind = 2;
    QStringList asked;
    QStringList performed;
    std::unique_ptr<QMimeData> dragged;
    QPixmap dragImage;
};

} // namespace

TEST(RowDrop, TheDropKindFollowsThePrecedence)
{
    struct Case
    {
        QStringList formats;
        QString kind;
    };
    const std::vector<Case> cases {
        { { QStringLiteral("text/plain"), PLTaskPBoardType }, PLTaskPBoardType },
        { { PLResourcePBoardType, QStringLiteral("text/vcard") }, PLResourcePBoardType },
        { { QStringLiteral("text/x-vcard"), QStringLiteral("text/plain") }, PLRowDrop::CardsKind },
        { { QStringLiteral("image/png"), QStringLiteral("text/plain") }, PLRowDrop::TabularTextKind },
        { { QStringLiteral("text/uri-list"), QStringLiteral("image/tiff") }, PLRowDrop::ImageKind },
        { { QStringLiteral("text/uri-list") }, PLRowDrop::UrlKind },
        { { QStringLiteral("application/pdf") }, QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLRowDrop::dropKindForFormats(c.formats), c.kind) << c.formats.join(u',').toStdString();
}

TEST(RowDrop, TargetRowsMarksAndAutoscroll)
{
    // No rows: row 0; below the rows (or a negative y): after the last; between laid-out rows: refused.
    EXPECT_EQ(PLRowDrop::targetRow(PLNotFound, 10, 0, 0), 0u);
    EXPECT_EQ(PLRowDrop::targetRow(PLNotFound, 250, 10, 200), 10u);
    EXPECT_EQ(PLRowDrop::targetRow(PLNotFound, -3, 10, 200), 10u);
    EXPECT_EQ(PLRowDrop::targetRow(PLNotFound, 150, 10, 200), PLNotFound);
    EXPECT_EQ(PLRowDrop::targetRow(4, 90, 10, 200), 4u);

    const QRectF visible(30, 0, 400, 300);
    const QRectF row(0, 40, 600, 20);
    const QRectF last(0, 180, 600, 20);
    struct Case
    {
        int kind;
        uint64_t row;
        QRectF rowRect;
        QRectF mark;
    };
    const std::vector<Case> cases {
        { 2, 2, row, QRectF(30, 39, 400, 2) },
        { 2, 0, QRectF(0, 0, 600, 20), QRectF(30, 0.5, 400, 2) },
        { 2, 10, QRectF(), QRectF(30, 199, 400, 2) },
        { 1, 2, row, QRectF(30, 40, 400, 21) },
        { 1, 0, QRectF(0, 0, 600, 20), QRectF(30, 1, 400, 20) },
        { 1, 10, QRectF(), QRectF(30, 199, 400, 2) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLRowDrop::insertionMark(c.kind, c.row, 10, c.rowRect, last, visible), c.mark) << c.kind << c.row;

    // Five points inside the bottom band scroll 20 down; inside the top band 20 up, never above 0.
    const QRectF shown(0, 100, 400, 200);
    EXPECT_EQ(PLRowDrop::autoscrollY(shown, 295, 1000), 120);
    EXPECT_EQ(PLRowDrop::autoscrollY(shown, 105, 1000), 80);
    EXPECT_EQ(PLRowDrop::autoscrollY(shown, 200, 1000), 100);
    EXPECT_EQ(PLRowDrop::autoscrollY(QRectF(0, 5, 400, 200), 8, 1000), 0);
    EXPECT_EQ(PLRowDrop::autoscrollY(QRectF(0, 790, 400, 200), 989, 1000), 800);
}

TEST(RowDrop, TheSheetAsksItsHookAndMarksTheRow)
{
    PLDocument document;
    document.project()->createTasks(4, 0);
    DropSheet sheet(&document);
    sheet.resize(800, 300);
    sheet.reloadData();
    TestTablePartner partner;
    sheet.setPartnerView(&partner);

    QMimeData tasks;
    tasks.setData(PLTaskPBoardType, QByteArray("x"));
    tasks.setText(QStringLiteral("a\tb"));
    const QPointF overRow2 = sheet.widgetPointFromDocument(sheet.rectForRow(2).center());
    // From another program (no source): a copy only, even when a move is offered.
    QDragEnterEvent enter(overRow2.toPoint(), Qt::CopyAction | Qt::MoveAction, &tasks, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&sheet, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(sheet.asked, QStringList { PLTaskPBoardType + QStringLiteral(" 2 %1").arg(int(Qt::CopyAction)) });
    EXPECT_TRUE(sheet.isMovingRows());
    EXPECT_EQ(sheet.draggingRect().top(), sheet.rectForRow(2).top() - 1);
    EXPECT_EQ(sheet.draggingRect().height(), 2);
    EXPECT_EQ(partner.draggingRect, sheet.draggingRect());

    QDropEvent drop(overRow2, Qt::CopyAction | Qt::MoveAction, &tasks, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&sheet, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(sheet.performed, QStringList { PLTaskPBoardType + QStringLiteral(" 2 %1").arg(int(Qt::CopyAction)) });
    EXPECT_FALSE(sheet.isMovingRows());
    EXPECT_TRUE(partner.draggingRect.isNull());

    // Refused by the sheet: no mark, no drop.
    sheet.markKind = 0;
    QDragMoveEvent refused(overRow2.toPoint(), Qt::CopyAction, &tasks, Qt::LeftButton, {});
    // Straight to the sheet: the application hands moves only to the target of a running drag.
    static_cast<QObject&>(sheet).event(&refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(sheet.draggingRect().isNull());

    // A PDF alone is let in and refused on its first move, without asking the sheet.
    sheet.asked.clear();
    QMimeData pdf;
    pdf.setData(QStringLiteral("application/pdf"), QByteArray("%PDF"));
    QDragEnterEvent pdfEnter(overRow2.toPoint(), Qt::CopyAction, &pdf, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&sheet, &pdfEnter);
    EXPECT_TRUE(pdfEnter.isAccepted());
    QDragMoveEvent pdfMove(overRow2.toPoint(), Qt::CopyAction, &pdf, Qt::LeftButton, {});
    static_cast<QObject&>(sheet).event(&pdfMove);
    EXPECT_FALSE(pdfMove.isAccepted());
    EXPECT_TRUE(sheet.asked.isEmpty());
    sheet.setPartnerView(nullptr);
}

TEST(RowDrop, ADragOfRowsCarriesTheirReferencesAndAPicture)
{
    PLDocument document;
    document.project()->createTasks(4, 0);
    DropSheet sheet(&document);
    sheet.resize(800, 300);
    sheet.reloadData();
    // The sheet refuses a drag that starts on row 1.
    sheet.selectRowsForTest(PLIndexSet({ 1, 2 }));
    sheet.moveRowWithEvent(QPointF());
    EXPECT_FALSE(sheet.dragged);

    // Rows 0 and 2, and an empty row below the entries that adds nothing.
    sheet.selectRowsForTest(PLIndexSet({ 0, 2, sheet.entryCount() + 3 }));
    sheet.moveRowWithEvent(QPointF());
    ASSERT_TRUE(sheet.dragged);
    const auto reference = [&](int row) { return document.project()->visibleTasks().at(row)->pasteboardIdentifier(); };
    EXPECT_EQ(QString::fromUtf8(sheet.dragged->data(sheet.pasteboardType())), reference(0) + u'\n' + reference(2));
    ASSERT_FALSE(sheet.dragImage.isNull());
    EXPECT_EQ(sheet.dragImage.height(),
        int(sheet.rectForRow(0).height() + sheet.rectForRow(2).height()
            + sheet.rectForRow(sheet.entryCount() + 3).height()));
}
