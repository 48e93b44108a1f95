/*
 * Runs a table grid over its own list of entry pointers. `reloadData` turns the list into row
 * infos, one for each entry and some empty ones after them, and the base grid then works from
 * those. While cells are drawn, `willDrawCell` gives them their placeholders; when an edit ends,
 * `validateEditing` carries the typed value into the entry. The row infos point to the same
 * entries as the list, so a change of the list has to be followed by `reloadData` before the rows
 * are used again.
 */
#include "dialogs/ui/PLAssignmentTableView.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTextView.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>

PLAssignmentTableView::PLAssignmentTableView(PLDocumentInterface* document, QWidget* parent)
    : PLTableView(document, parent)
    , m_contentStyleName(PLResourceAssignmentsStyleType)
{
    setColumnEndSpace(0);
    setShouldUseAttentionColor(false);
    setShouldCallWillDrawMessages(true);
    shouldShowColumnMenu = false;
    setDrawsHorizontalLine(false);
    setAllowsMultipleSelection(true);
    setAllowsRowSizing(false);
    setAllowsRowMoving(false);
    setAllowsColReordering(false);
    setAllowsColSizing(false);
    setAllowsColSelection(false);
    // A table among the dialog's controls: Tab goes on past its last cell.
    setTabLeavesAtEnds(true);
    if (QWidget* corner = tableCornerView())
        corner->hide();
    if (QWidget* strip = tableIndikatorView())
        strip->hide();
}

PLAssignmentTableView::~PLAssignmentTableView()
{
    // The list and the row infos hold plain pointers. Both are emptied before the base destructor
    // runs, and the entries themselves are not deleted here.
    m_entries.clear();
    rowInfos().clear();
}

QString PLAssignmentTableView::applicationTheme()
{
    // QColor's lightness runs from 0 to 255, so the split lies at the middle: a grey of 50 gives
    // the dark theme, one of 236 the light one.
    const QColor window = QApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? PLThemeDark : PLThemeLight;
}

QString PLAssignmentTableView::defaultColumnForColumn(const QString& identifier)
{
    // QString::replace changes the string in place, hence the copy. "EditedUnits" becomes
    // "DefaultUnits"; an identifier without "Edited" comes back unchanged, and the column then
    // supplies its own placeholder.
    QString column = identifier;
    return column.replace(QStringLiteral("Edited"), QStringLiteral("Default"), Qt::CaseInsensitive);
}

void PLAssignmentTableView::reloadData()
{
    std::vector<PLRowInfo>& rows = rowInfos();
    rows.clear();
    PLProject* project = document() ? document()->project() : nullptr;
    const double scale = scaleFactor();
    const PLStylePtr style = project
        ? PLStyle::defaultStyleForEntryType(m_contentStyleName, applicationTheme(), project->fontFamily(), project)
        : nullptr;
    // At least 1, so that rows keep a height when there is no project, and so no style, or when
    // the style's minimum is 0.
    const uint64_t height = std::max<uint64_t>(style ? uint64_t(style->minimumTableRowHeight()) : 0, 1);
    setDefaultRowHeight(height);
    // Scaled heights are rounded up: 17 at a scale of 1.25 is 21.25 and becomes 22.
    setScaledDefaultRowHeight(int64_t(std::ceil(double(height) * scale)));
    rows.reserve(size_t(m_entries.size()) + EmptyRowCount);
    uint64_t top = 0;
    for (PLEntry* entry : std::as_const(m_entries)) {
        PLRowInfo row;
        row.entry = entry;
        row.rowStyle = style;
        row.rowHeight = height;
        row.customRowHeight = 0;
        row.rowIndex = 0;
        row.scaleFactor = scale;
        // Comes after the entry, style and scale are set and before the minimum is read. The row
        // then takes the larger of its own minimum and the common height.
        row.updateMinHeight();
        row.rowHeight = std::max<uint64_t>(row.minimumTableRowHeight(), height);
        row.rowOriginY = top;
        row.scaledRowHeight = uint64_t(std::ceil(double(row.rowHeight) * scale));
        // The next row starts below the scaled height and one grid line: with rows of 22 and a
        // line of 1 the origins are 0, 23 and 46.
        top += row.scaledRowHeight + horizontalLineWidth();
        rows.push_back(std::move(row));
    }
    // The grid's empty rows below the entries: they show nothing and take no edits.
    for (uint64_t i = 0; i < EmptyRowCount; ++i) {
        PLRowInfo row;
        row.isEmpty = true;
        row.rowStyle = style;
        row.scaleFactor = scale;
        row.rowHeight = height;
        row.scaledRowHeight = uint64_t(scaledDefaultRowHeight());
        rows.push_back(std::move(row));
    }
    // The base reload comes last, when the rows and the default heights it works from are in
    // place.
    PLTableView::reloadData();
}

void PLAssignmentTableView::willDrawCell(PLTextGridCell& cell, uint64_t, uint64_t, const PLRowInfo& rowInfo)
{
    const QVariant placeholder
        = rowInfo.entry ? rowInfo.entry->valueForColumn(defaultColumnForColumn(cell.identifier())) : QVariant();
    const QString text = placeholder.isValid() ? placeholder.toString() : QString();
    // Set even when the text is empty, so that a cell object used for several rows does not keep
    // the placeholder of an earlier one.
    cell.setPlacehoderString(text);
    if (auto* dateCell = dynamic_cast<PLDatePickerGridCell*>(&cell)) {
        QVariant date;
        QString error;
        // The placeholder is read back into a date by the cell's own formatter; an empty or
        // unreadable text gives PLNoDate.
        const bool read = !text.isEmpty() && dateCell->dateFormatter().getObjectValue(&date, text, &error);
        dateCell->setDefaultDate(read && date.isValid() ? dateTimeFromNSDate(date) : PLNoDate);
    }
}

// False stands for a refused text and also for having nothing to validate: no edit, no text cell
// or no focused position.
bool PLAssignmentTableView::validateEditing()
{
    if (!isEditing() || !currentTextCell())
        return false;
    const QString text = currentEditor() ? currentEditor()->toPlainText() : QString();
    const PLGridCoord focused = focusedCell();
    // Tested before the casts to unsigned, which would turn -1 into a huge row number.
    if (focused.y < 0 || focused.x < 0)
        return false;
    const uint64_t row = uint64_t(focused.y);
    const uint64_t column = uint64_t(focused.x);
    QVariant value;
    QString message;
    if (!isEntryAcceptable(text, &value, &message, row, column))
        return false;
    currentTextCell()->setObjectValue(value);
    // A row without an entry accepts the text but has nowhere to store it beyond the cell.
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry)
        return true;
    // Placed before the setter runs, so that the position is already right if the setter's
    // callbacks lead to a message.
    setPopoverRect(rectForCellAtRow(row, column));
    // The rows of the dialog keep the text as their typed value and call the dialog back.
    info->entry->setValue(value, currentTextCell()->identifier(), true, true, {});
    return true;
}

void PLAssignmentTableView::drawHeaderInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    PLGridViewDisplayConfig* config = displayConfig();
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, config ? colorOrFallback(config->effectiveBackgroundColor(), Qt::white) : QColor(Qt::white));
    QPainterPath lines;
    const double height = headerHeight();
    const auto& cells = headerCells();
    for (uint64_t column = 0; column < cells.size(); ++column) {
        PLTextGridCell* cell = cells[column].get();
        QRectF frame = cell->frame();
        frame.setHeight(height);
        cell->setFrame(frame);
        // The middle of the divider's last pixel: a frame ending at 100 with a line width of 1
        // gives 100.5.
        const double x = frame.right() + double(verticalLineWidth()) - 0.5;
        if (frame.right() >= rect.left() && frame.left() <= rect.right()) {
            cell->setDocument(document());
            cell->setPrinting(false);
            cell->setSelected(false);
            cell->setScaleFactor(scaleFactor());
            cell->drawWithFrame(painter, frame, context);
        }
        if (x >= rect.left() && x <= rect.right()) {
            lines.moveTo(x, rect.top());
            lines.lineTo(x, rect.bottom());
        }
        // Relies on the cells standing in order from left to right: once a divider lies beyond the
        // rect, the later columns do too.
        if (x > rect.right())
            break;
    }
    const double bottom = height - 0.5;
    if (bottom >= rect.top() && bottom <= rect.bottom()) {
        lines.moveTo(rect.left(), bottom);
        lines.lineTo(rect.right(), bottom);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor gridColor = config ? colorOrFallback(config->gridColor(), Qt::lightGray) : QColor(Qt::lightGray);
    QPen pen(gridColor);
    // Width 0 is Qt's cosmetic pen, one device pixel wide at any scale.
    pen.setWidthF(0);
    painter.strokePath(lines, pen);
    const QPainterPath& outline = selectionOutlines().header;
    // The box is widened by 1 because the pen of width 2 paints one unit beyond the path; a
    // repaint that touches just that edge would otherwise miss the highlight.
    if (!hideSelection() && !outline.isEmpty() && outline.boundingRect().adjusted(-1, -1, 1, 1).intersects(rect)) {
        PLStyleManager* styles = styleManager();
        QPen highlight(colorOrFallback(styles ? styles->highlightColor() : nullptr, QColor(0, 100, 220)));
        highlight.setWidthF(2);
        painter.strokePath(outline, highlight);
    }
    painter.restore();
}

void PLAssignmentTableView::currentThemeDidChange()
{
    if (PLGridViewDisplayConfig* config = displayConfig())
        config->setCurrentTheme(applicationTheme());
    PLTableView::currentThemeDidChange();
    if (QWidget* header = plHeaderView())
        header->update();
    if (parentWidget())
        parentWidget()->update();
    update();
    // The rows carry the style and height of the former theme, so they are built anew.
    reloadData();
}

bool PLAssignmentTableView::shouldSelectRow(uint64_t row) const
{
    // Higher row numbers belong to the empty rows that `reloadData` appends.
    return row < uint64_t(m_entries.size()) && PLTableView::shouldSelectRow(row);
}

void PLAssignmentTableView::onEntryDidChange(const PLNotification&)
{
    update();
}
