// Drops on a sheet's rows: the drop kind, the target row, the insertion mark and scrolling near the edges;
// the sheet decides through its two hooks.

#include "document/ui/PLDocumentController.h"
#include "grid/PLRowDrop.h"
#include "grid/ui/PLColumnDrag.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTableView.h"
#include "model/entries/PLEntry.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

namespace {

// Missing data counts as carrying no column, so callers need not test the pointer first.
bool carriesColumn(const QMimeData* data)
{
    return data && (data->hasFormat(PLColumnDrag::ColumnMovingType) || data->hasFormat(PLColumnDrag::ColumnType));
}

/// A drag the sheet lets in: one of the drop kinds, a column, or a PDF (entered, refused when it moves).
bool isKnownDrag(const QMimeData* data)
{
    return data
        && (!PLRowDrop::dropKindForFormats(data->formats()).isEmpty() || carriesColumn(data)
            || data->hasFormat(QStringLiteral("application/pdf")));
}

} // namespace

// Works out whether and where a drag may be dropped, and leaves the result in m_dropRow and
// m_dropOperation, from which dropEvent later takes it. The sheet has the last word through
// acceptDropWithType, whose answer 0 means refusal and otherwise selects the kind of insertion
// mark.
Qt::DropAction PLTableView::checkDragForType(
    const QString& kind, const QPointF& point, const QMimeData* data, Qt::DropActions offered, bool fromProgram)
{
    // Outside the program only a copy is offered; inside, a drag that may move is proposed as a move.
    if (!fromProgram)
        offered &= Qt::CopyAction;
    // Move wins over copy: copy and move offered inside the program give a move, while the same
    // offer from outside has been cut down to a copy. A source outside that offers only a move
    // ends with IgnoreAction.
    Qt::DropAction operation = offered.testFlag(Qt::MoveAction) ? Qt::MoveAction
        : offered.testFlag(Qt::CopyAction)                      ? Qt::CopyAction
                                                                : Qt::IgnoreAction;
    const uint64_t rows = rowCount();
    const double rowsHeight = rows > 0 ? rectForRow(rows - 1).bottom() : 0;
    uint64_t row = PLRowDrop::targetRow(rowIndexAtPoint(point), point.y(), rows, rowsHeight);
    // Above the first row only columns are taken, and the mark stays.
    if (point.y() < 0)
        return Qt::IgnoreAction;
    int mark = 0;
    // The hook gets pointers to operation and row and may change both, for instance to redirect
    // the drop to another row. That is why the next test looks at all three values again.
    if (row != PLNotFound && operation != Qt::IgnoreAction)
        mark = acceptDropWithType(kind, data, &operation, &row);
    if (mark == 0 || row == PLNotFound || operation == Qt::IgnoreAction) {
        // Row and operation are reset together with the mark, so a drop after a refused position
        // finds no target.
        m_dropRow = PLNotFound;
        m_dropOperation = Qt::IgnoreAction;
        setDraggingRect(QRectF());
        return Qt::IgnoreAction;
    }
    m_dropRow = row;
    m_dropOperation = operation;
    updateInsertionMarkWithType(mark, row);
    return operation;
}

void PLTableView::autoscrollForDragAt(const QPointF& point)
{
    PLScrollView* scrollView = enclosingScrollView();
    if (!scrollView)
        return;
    // Only the vertical position is adjusted; x is passed on unchanged. An equal y means that the
    // pointer calls for no scrolling or none is possible.
    const QRectF visible = visibleRect();
    const double y = PLRowDrop::autoscrollY(visible, point.y(), documentSize().height());
    if (y != visible.y())
        scrollView->scrollToDocumentPoint(QPointF(visible.x(), y));
}

// Forgets the target row and removes the mark here and in the partner view, if there is one. Since
// m_dropRow is lost, dropEvent has to read it beforehand.
void PLTableView::clearInsertionMark()
{
    partnerViewDragExit();
    m_dropRow = PLNotFound;
    if (partnerView())
        partnerView()->tableViewDraggingRectChanged(QRectF());
}

void PLTableView::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!isKnownDrag(data)) {
        event->ignore();
        return;
    }
    const QString kind = PLRowDrop::dropKindForFormats(data->formats());
    if (kind.isEmpty()) {
        // A column or a PDF: let in with what the source offers; the move decides.
        event->acceptProposedAction();
        return;
    }
    // Qt reports a null source when the drag comes from another application; this is how the last
    // argument tells inside from outside.
    const Qt::DropAction operation = checkDragForType(
        kind, documentPointFromWidget(event->position()), data, event->possibleActions(), event->source() != nullptr);
    // Entered even when this position is refused: the next one may be taken.
    event->setDropAction(operation == Qt::IgnoreAction ? event->proposedAction() : operation);
    event->accept();
}

void PLTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QPointF point = documentPointFromWidget(event->position());
    const QString kind = data ? PLRowDrop::dropKindForFormats(data->formats()) : QString();
    if (kind.isEmpty()) {
        // Columns are the header's; anything else is refused here.
        setDraggingRect(QRectF());
        event->ignore();
        return;
    }
    // Scrolling comes first, as it shifts the content under the pointer. The document point is
    // therefore computed anew for the check below; the earlier one could name a row that has just
    // scrolled away.
    autoscrollForDragAt(point);
    const Qt::DropAction operation = checkDragForType(
        kind, documentPointFromWidget(event->position()), data, event->possibleActions(), event->source() != nullptr);
    if (operation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(operation);
    event->accept();
}

void PLTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearInsertionMark();
    event->accept();
}

void PLTableView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QString kind = data ? PLRowDrop::dropKindForFormats(data->formats()) : QString();
    // Copied before clearInsertionMark resets m_dropRow. The drop uses the target of the last
    // accepted check and does not work it out again from the drop position.
    const uint64_t row = m_dropRow;
    const Qt::DropAction operation = m_dropOperation;
    clearInsertionMark();
    bool done = false;
    if (!kind.isEmpty() && row != PLNotFound && operation != Qt::IgnoreAction)
        done = performDropWithType(kind, data, operation, row);
    // The drag is over: what it carried goes (what was copied stays).
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController())
        controller->currentDraggedItems().clear();
    // The action is reported back only after the work succeeded, so the drag's source learns
    // whether its data was moved or copied.
    if (done) {
        event->setDropAction(operation);
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {

/// The event's position in the sheet's own widget coordinates (the clip view is the sheet's parent).
QPointF sheetPositionOf(const QWidget* sheet, const QDropEvent* event)
{
    // Positions arrive relative to the parent, so a scrolled sheet needs them mapped to its own
    // origin. Without a parent they are taken as they are.
    const QWidget* clip = sheet->parentWidget();
    return clip ? QPointF(sheet->mapFrom(clip, event->position().toPoint())) : event->position();
}

} // namespace

// Builds a copy of the event with the mapped position and sends it through the sheet's own
// handler, so both ways in follow the same rules. The caller gets only the acceptance back.
bool PLTableView::clipViewDragEntered(QDragEnterEvent* event)
{
    QDragEnterEvent mapped(sheetPositionOf(this, event).toPoint(), event->possibleActions(), event->mimeData(),
        event->buttons(), event->modifiers());
    dragEnterEvent(&mapped);
    return mapped.isAccepted();
}

bool PLTableView::clipViewDragMoved(QDragMoveEvent* event)
{
    QDragMoveEvent mapped(sheetPositionOf(this, event).toPoint(), event->possibleActions(), event->mimeData(),
        event->buttons(), event->modifiers());
    dragMoveEvent(&mapped);
    return mapped.isAccepted();
}

void PLTableView::clipViewDragLeft()
{
    clearInsertionMark();
}

// Needs the preceding clipViewDragEntered or clipViewDragMoved calls, because these record the
// target row that dropEvent uses.
bool PLTableView::clipViewPerformDrop(QDropEvent* event)
{
    QDropEvent mapped(sheetPositionOf(this, event), event->possibleActions(), event->mimeData(), event->buttons(),
        event->modifiers());
    dropEvent(&mapped);
    return mapped.isAccepted();
}

// Dragging rows

PLEntry* PLTableView::addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const
{
    // Called once per dragged row with the same data object. Null means that the row has no entry
    // or the sheet does not want it written, and the data is then unchanged.
    PLEntry* entry = entryAtIndex(row);
    if (!entry || !shouldWriteToPasteboard(entry, row))
        return nullptr;
    const QString type = pasteboardType();
    // The identifiers collect in one value, one per line: after A and B it reads A, line break, B.
    // The value is read, extended and stored again, as setData replaces what was there.
    QByteArray references = data.data(type);
    if (!references.isEmpty())
        references += '\n';
    references += entry->pasteboardIdentifier().toUtf8();
    data.setData(type, references);
    return entry;
}

QPixmap PLTableView::dragImageForRows(const PLIndexSet& rows)
{
    const QRectF visible = visibleRect();
    QList<QRectF> rects;
    double height = 0;
    for (uint64_t row : rows.indexes()) {
        // The picture shows ten rows at most, which bounds its size for large selections; the drag
        // itself still carries the others.
        if (rects.size() == 10 || row >= rowCount())
            break;
        const QRectF rect = rectForRow(row);
        rects << QRectF(visible.x(), rect.y(), visible.width(), rect.height());
        height += rect.height();
    }
    // Nothing to paint gives a null pixmap, and execRowDrag then sets no picture.
    if (rects.isEmpty() || visible.width() <= 0)
        return {};
    QImage image(QSize(int(visible.width()), int(height)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    double y = 0;
    for (const QRectF& rect : rects) {
        painter.save();
        // Stacks the rows without the gaps between them: if the first is 20 high and the second
        // lies at y = 140, the second is shifted by -120 and lands at 20. The clip keeps its
        // neighbours out of the picture.
        painter.translate(-rect.x(), y - rect.y());
        painter.setClipRect(rect);
        drawContentInRect(painter, rect, screenDrawContext());
        painter.restore();
        y += rect.height();
    }
    painter.end();
    return QPixmap::fromImage(image);
}

Qt::DropAction PLTableView::execRowDrag(std::unique_ptr<QMimeData> data, const QPixmap& image)
{
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, hence the release. exec returns only when the drag has
    // ended; move is the default action.
    drag->setMimeData(data.release());
    if (!image.isNull())
        drag->setPixmap(image);
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void PLTableView::moveRowWithEvent(const QPointF&)
{
    const PLIndexSet rows = selectedRows();
    if (rows.isEmpty() || !shouldStartDraggingOfRowAtIndex(rows.firstIndex()))
        return;
    auto data = std::make_unique<QMimeData>();
    QList<std::shared_ptr<PLEntry>> entries;
    for (uint64_t row : rows.indexes()) {
        // The shared pointers keep the entries alive for as long as the drag runs, even if they
        // leave the model meanwhile.
        if (PLEntry* entry = addDragItemForEntryAtRowIndex(row, *data))
            entries << entry->shared_from_this();
    }
    if (entries.isEmpty())
        return;
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    // The list must be filled before the drag starts, because a drop within the program is handled
    // while execRowDrag is still running. dropEvent empties it too; the clearing below covers
    // drags that end elsewhere.
    if (controller)
        controller->currentDraggedItems() = entries;
    m_draggingRows = true;
    execRowDrag(std::move(data), dragImageForRows(rows));
    m_draggingRows = false;
    // The drag is over, wherever it ended.
    if (controller)
        controller->currentDraggedItems().clear();
}
