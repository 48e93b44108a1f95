/*
 * Runs the life of an in-place edit: it opens a text editor over the focused cell, checks and
 * stores the typed text, and moves on afterwards. An edit works on a copy of the column's cell,
 * kept in m_currentTextCell, while m_textObject points to the one reused editor as long as the
 * edit lasts. Keys that end an edit first pass textShouldEndEditing, then textDidEndEditing stores
 * the value, tears the editor down and moves the focus. The order matters, since endEditing
 * discards the text and validateEditing must have read it before. Direct value access and the
 * scrolling that keeps the edited cell in view are here as well.
 */
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLSheet.h"
#include "controls/ui/PLTextView.h"
#include "grid/PLGridNotifications.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridEditorBgView.h"
#include "grid/ui/PLGridView.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUserDefaults.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

// In-place editing: the shared field editor over the focused cell, the gate of every stored text and the
// moves after an edit.

namespace {

// The grid's field editor: ends the edit on Return and Enter, Tab and Backtab, and Escape; everything else
// is typing. The keys are mapped here once.
class PLGridViewFieldEditor : public PLTextView
{
public:
    explicit PLGridViewFieldEditor(PLGridView* grid)
        : PLTextView(grid)
        , m_grid(grid)
    {
        // In a sheet, Escape ends the cell's edit before it may cancel the sheet.
        PLSheet::setKeepsEscape(this);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        // Each case that leaves the switch normally sets a movement; Escape and ordinary typing
        // return from inside it.
        int movement = -1;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            movement = PLGridView::PLReturnTextMovement;
            break;
        case Qt::Key_Tab:
            movement = shift ? PLGridView::PLBacktabTextMovement : PLGridView::PLTabTextMovement;
            break;
        case Qt::Key_Backtab:
            movement = PLGridView::PLBacktabTextMovement;
            break;
        case Qt::Key_Escape:
            // Escape skips the check and the store, so even text that would be refused can be
            // abandoned.
            event->accept();
            m_grid->cancelOperation();
            return;
        default:
            PLTextView::keyPressEvent(event);
            return;
        }
        // A refused text keeps the editor open and the focus in place. Shift is passed on only
        // with Return, where it reverses the direction; for Tab it has already chosen the
        // movement.
        event->accept();
        if (m_grid->textShouldEndEditing())
            m_grid->textDidEndEditing(movement, shift && movement == PLGridView::PLReturnTextMovement);
    }

    // Qt would otherwise use Tab to move the focus between widgets before keyPressEvent could
    // treat it as the end of an edit.
    bool focusNextPrevChild(bool) override { return false; }

    // A cell that does not wrap refuses a replacement that is exactly a line break; longer texts with
    // breaks in them are pasted as they are.
    void insertFromMimeData(const QMimeData* source) override
    {
        // U+2028 is Unicode's line separator, treated here like a newline. Without a current cell
        // the paste goes through unchanged.
        const PLTextGridCell* cell = m_grid->currentTextCell();
        if (cell && !cell->wraps() && source && source->hasText()) {
            const QString text = source->text();
            if (text == QStringLiteral("\n") || text == QString(QChar(0x2028)))
                return;
        }
        PLTextView::insertFromMimeData(source);
    }

private:
    PLGridView* m_grid;
};

QString PLGridViewEditorText(const PLTextView* editor)
{
    return editor ? editor->toPlainText() : QString();
}

} // namespace

// Creates the editor on first use and returns the same one for later edits, so the signal
// connections below are made once. They test m_textObject because the document also changes when
// no edit is running.
PLTextView* PLGridView::fieldEditor()
{
    if (!m_editor) {
        m_editor = new PLGridViewFieldEditor(this);
        m_editor->hide();
        m_editor->setFrameStyle(0);
        m_editor->setAcceptRichText(false);
        m_editor->setTabChangesFocus(false);
        m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(m_editor->document(), &QTextDocument::contentsChanged, this, [this] {
            if (m_textObject)
                textDidChange();
        });
        // A list cell completes only what was typed forward: it hears where the change began, the place of
        // the insertion point before it.
        QObject::connect(m_editor->document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
            // The flag keeps the cell's own rewriting of the text from being reported back to it
            // as typing.
            if (auto* combo = dynamic_cast<PLComboBoxGridCell*>(m_currentTextCell.get());
                combo && m_textObject && !m_cellRewritesText)
                combo->textViewDidChangeSelection({ position, 0 });
        });
    }
    return m_editor;
}

// The background widget is kept hidden between edits, so the answer depends on m_textObject and is
// null when no edit runs.
QWidget* PLGridView::editorBgView() const
{
    return m_textObject ? m_editorBg : nullptr;
}

// The gate

bool PLGridView::shouldEditCellAtRow(uint64_t row, uint64_t column) const
{
    // The column is checked against the count before it indexes m_headerCells below. A row without
    // an entry is not editable here, whatever its column allows.
    if (!m_options.allowsEditing || column >= columnCount())
        return false;
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry)
        return false;
    return info->entry->isFieldEditable(m_headerCells[column]->identifier());
}

// Fills the cell from the focused position, not from an argument, so m_focusedCell must be valid
// before the call. Both callers check its range first.
void PLGridView::prepareCell(PLTextGridCell& cell, bool)
{
    const uint64_t row = uint64_t(m_focusedCell.y);
    const uint64_t column = uint64_t(m_focusedCell.x);
    const PLRowInfo* info = rowInfoForRow(row);
    const QString identifier = cell.identifier();
    cell.setFocused(true);
    cell.setRowInfo(info);
    // Either the column or the entry can make the cell read-only; neither can lift the other's
    // refusal.
    bool readOnly = cell.columnDescription() && cell.columnDescription()->readOnly();
    if (info && info->entry) {
        cell.setObjectValue(info->entry->valueForColumn(identifier));
        readOnly = readOnly || !info->entry->isFieldEditable(identifier);
    } else {
        cell.setObjectValue(QVariant());
    }
    cell.setIsReadonly(readOnly);
    cell.setIsEditable(!readOnly);
    const auto style = styleForCellAtRow(row, column);
    cell.setCellStyle(style.get());
    cell.setIsEnabled(true);
    cell.setScaleFactor(scaleFactor());
    if (info) {
        cell.setMinimumLineHeight(info->scaledMinimumRowHeight);
        cell.setManualMode(info->isManualScheduled);
        // A custom height of 0 means that the row follows its text. textDidChange applies the same
        // test before it resizes the row.
        cell.setResizeEditorOnTextChange(info->customRowHeight == 0);
        cell.setIsEmpty(info->isEmpty);
    }
    m_popoverRect = rectForCellAtRow(row, column);
}

PLTextGridCell* PLGridView::initCurrentTextCell()
{
    // The signs are tested along with the ranges because a coordinate of -1 means no cell and
    // would turn into a huge index when cast.
    if (m_focusedCell.x < 0 || m_focusedCell.y < 0 || uint64_t(m_focusedCell.y) >= rowCount()
        || uint64_t(m_focusedCell.x) >= columnCount())
        return nullptr;
    // The edit gets its own copy, so its value and editing state do not end up in the column's
    // cell, which serves the other rows too.
    m_currentTextCell = m_columnCells[uint64_t(m_focusedCell.x)]->copy();
    prepareCell(*m_currentTextCell, true);
    return m_currentTextCell.get();
}

// Prepares the column's shared cell in place, whereas initCurrentTextCell prepares a copy for
// editing. Without a valid focused cell it does nothing.
void PLGridView::initFocusedCell()
{
    if (m_focusedCell.x < 0 || uint64_t(m_focusedCell.x) >= columnCount() || m_focusedRow < 0 || rowCount() == 0
        || m_focusedCell.y < 0 || uint64_t(m_focusedCell.y) >= rowCount())
        return;
    prepareCell(*m_columnCells[uint64_t(m_focusedCell.x)], false);
}

// Starting

bool PLGridView::editColumn(int64_t column, int64_t row, QKeyEvent* event, bool select)
{
    // An edit in progress is stored first; a refused one stays open with its message, and the new edit
    // does not start (dropping what the user typed without a word would lose it).
    if (isEditing()) {
        // The text is checked, stored and only then is the editor closed, because endEditing
        // clears it.
        if (!textShouldEndEditing())
            return false;
        validateEditing();
        endEditing();
    }
    // The focus moves before the new cell is tested for editing, so a refused edit can still leave
    // the focus on the requested cell.
    if (!(m_focusedCell == PLGridCoord { column, row }) && !moveFocusedCellToRow(row, column, true))
        return false;
    const PLTextGridCell* columnCell = dataCellAtIndex(uint64_t(column));
    if (!columnCell || !columnCell->isEditable() || !shouldEditCellAtRow(uint64_t(row), uint64_t(column)))
        return false;
    scrollRowToVisible(uint64_t(row));
    scrollColumnToVisible(uint64_t(column));
    update();
    // The copy is prepared with the entry's own value and rights, so it is tested once more.
    // Dropping it on refusal leaves no current cell behind without an edit.
    PLTextGridCell* cell = initCurrentTextCell();
    if (!cell || !cell->isEditable()) {
        m_currentTextCell.reset();
        return false;
    }
    PLTextView* editor = fieldEditor();
    // From here on the editor counts as active for layoutEditor, textDidChange and the document's
    // signal handlers.
    m_textObject = editor;

    // The editor takes the cell's editing attributes, plain text, no insets.
    editor->blockSignals(true);
    editor->clear();
    editor->document()->setDocumentMargin(0);
    if (const auto& attributes = cell->editingAttributes()) {
        editor->setFont(attributes->font);
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Text, attributes->foregroundColor);
        editor->setPalette(palette);
        if (attributes->paragraph)
            editor->setAlignment(attributes->paragraph->alignment);
    }
    editor->setReadOnly(false);
    editor->setUndoRedoEnabled(true);
    // A wrapping cell breaks lines at the editor's width; others stay on one line unless the text
    // itself has breaks.
    editor->setLineWrapMode(cell->wraps() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    editor->setContinuousSpellCheckingEnabled(defaults.boolForKey(PLCheckSpellingWhileTyping));
    editor->setGrammarCheckingEnabled(defaults.boolForKey(PLCheckGrammarWithSpelling));
    editor->setAutomaticSpellingCorrectionEnabled(defaults.boolForKey(PLCorrectSpellingAutomatically));
    editor->setPlainText(cell->stringValue());
    // Undo begins at the cell's own text and cannot step back into the loading of it.
    editor->document()->clearUndoRedoStacks();
    editor->blockSignals(false);
    cell->setInEditing(true);
    // A list cell also needs the cell's rectangle and the grid to set up its part of the edit.
    if (auto* combo = dynamic_cast<PLComboBoxGridCell*>(cell))
        combo->editWithFrame(rectForCellAtRow(uint64_t(row), uint64_t(column)), this, false);

    if (!m_editorBg)
        m_editorBg = new PLGridEditorBgView(QRectF(), this);
    auto* background = static_cast<PLGridEditorBgView*>(m_editorBg);
    const PLCellStyle* style = cell->cellStyle();
    // A style may carry no background; the null colour then leaves the choice to
    // cellBgColorForColor, which also knows the row.
    const PLColorPtr cellColor = style ? style->effectiveBackgroundColor() : nullptr;
    background->setBackgroundColor(cellBgColorForColor(cellColor.get(), uint64_t(row))->color());
    PLStyleManager* styles = styleManager();
    background->setHighlightColor(
        styles && styles->highlightColor() ? styles->highlightColor()->color() : QColor(56, 117, 215));
    // The editor becomes a child of the background, so its geometry is relative to that widget. Qt
    // hides a widget when its parent changes, which is why show() comes after this.
    editor->setParent(background);
    layoutEditor();
    background->show();
    editor->show();

    // The whole text is selected when asked for, when it is empty or when the cell does not wrap.
    // Otherwise the insertion point goes to the end, ready to continue a longer text.
    QTextCursor cursor = editor->textCursor();
    if (select || editor->document()->isEmpty() || !cell->wraps())
        cursor.select(QTextCursor::Document);
    else
        cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    editor->setFocus(Qt::OtherFocusReason);
    // The key that opened the edit is replayed in the editor as its first input. With everything
    // selected, a typed 7 over the text 12 leaves 7. A copy is sent, so the caller's event keeps
    // its own accepted state.
    if (event && event->type() == QEvent::KeyPress) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QApplication::sendEvent(editor, &copy);
    }
    PLNotificationCenter::defaultCenter().post(PLGridEditStyleDidChange, document());
    return true;
}

bool PLGridView::editCurrentCellWithEvent(QKeyEvent* event)
{
    return editColumn(m_focusedCell.x, m_focusedCell.y, event, true);
}

// Selects the row's first column, then looks for the first cell that can be edited. A selection
// that leaves no focused cell, or a row with no editable cell, starts no edit.
void PLGridView::startEditAtRow(uint64_t row)
{
    selectCellAtRow(int64_t(row), 0, false);
    if (m_focusedCell.x < 0 || m_focusedCell.y < 0)
        return;
    if (selectFirstEditableCellOfFocusedRow())
        editColumn(m_focusedCell.x, m_focusedCell.y, nullptr, true);
}

// Places the background and the editor over the focused cell and records the height the text needs
// in the current cell. textDidChange relies on that recorded height, so it calls this before
// measuring the row.
void PLGridView::layoutEditor()
{
    if (!m_textObject || !m_currentTextCell || !m_editorBg)
        return;
    PLTextGridCell& cell = *m_currentTextCell;
    const uint64_t row = uint64_t(m_focusedCell.y);
    const QRectF cellRect = editRectForCellRect(rectForCellAtRow(row, uint64_t(m_focusedCell.x)));
    const QRectF text = cell.textRectForCellRect(cellRect);
    // The editor's text height decides the frame's: never lower than the cell plus 1.
    m_textObject->document()->setTextWidth(cell.wraps() ? text.width() : -1);
    const double used = std::ceil(m_textObject->document()->size().height());
    cell.setCurrentScaledRowHeight(
        uint64_t(std::floor(cell.cellRectForTextRect(QRectF(0, 0, text.width(), used)).height())));
    // With a recorded height of 20, a cell 40 high gives 41, while a cell 21 high is not above 20
    // + 1 and gives 21. A text that outgrows its cell thus extends the frame beyond it.
    double height = double(cell.currentScaledRowHeight()) + 1;
    if (cellRect.height() > double(cell.currentScaledRowHeight()) + 1)
        height = cellRect.height() + 1;
    const QPointF origin = widgetPointFromDocument(cellRect.topLeft());
    auto* background = static_cast<PLGridEditorBgView*>(m_editorBg);
    // The frame reaches one unit past the cell on both sides: x moves by -1 and the width grows by
    // 2.
    background->setGeometry(QRectF(origin.x() - 1, origin.y(), cellRect.width() + 2, height).toAlignedRect());
    background->setFrameSize(QSizeF(cellRect.width() + 2, height));
    // The added 1 makes up for the frame starting one unit left of the cell, so the text stays
    // where the cell draws it. The 6 leaves 3 above and 3 below: a height of 41 gives the editor
    // 35, or more if its text needs it.
    m_textObject->setGeometry(
        QRectF(text.x() - cellRect.x() + 1, 3, text.width(), std::max(used, height - 6)).toAlignedRect());
    m_textObject->setCellRect(background->geometry());
}

// While the text changes

void PLGridView::textDidChange()
{
    // Changes that arrive without both an editor and a current cell are ignored, such as the
    // clearing done at the end of an edit.
    if (!m_textObject || !m_currentTextCell)
        return;
    PLTextGridCell& cell = *m_currentTextCell;
    if (auto* combo = dynamic_cast<PLComboBoxGridCell*>(&cell); combo && !m_cellRewritesText) {
        // The cell may put a completed or tidied text into the editor: that change is its own.
        m_cellRewritesText = true;
        combo->textDidChange();
        m_cellRewritesText = false;
        // The list cell's reaction may have ended the edit or replaced the current cell. The
        // reference would then be dangling, so only its address is compared before it is used
        // again.
        if (!m_textObject || m_currentTextCell.get() != &cell)
            return;
    }
    const uint64_t row = uint64_t(m_focusedCell.y);
    PLRowInfo* info = rowInfoForRow(row);
    if (cell.wraps())
        layoutEditor();
    // Only a wrapping cell in a row without a custom height makes the row grow or shrink with the
    // text.
    if (!info || info->customRowHeight != 0 || !cell.wraps())
        return;
    // The row takes the larger of the edited text's height and the height measured for the row, so
    // shortening this text cannot cut off another cell's.
    const uint64_t others = getMaxScaledTextHeightInRow(row, true);
    const uint64_t needed = std::max<uint64_t>(cell.currentScaledRowHeight(), others);
    const uint64_t before = info->scaledRowHeight;
    // The smaller value is subtracted from the larger because the unsigned numbers would wrap
    // below zero. A change of 1 is ignored: from 30, a need of 31 leaves the row alone and 32
    // resizes it.
    const uint64_t difference = needed > before ? needed - before : before - needed;
    if (difference < 2)
        return;
    setScaledRowHeight(needed, row, false);
    if (getRowHeight(row) != before)
        scrollRowToVisible(row);
    // The new row height and any scrolling change the cell's place, so the editor is laid out a
    // second time.
    layoutEditor();
}

// Ending

bool PLGridView::isValidObjectValue(const QVariant& value, QString* errorDescription, uint64_t row, uint64_t column)
{
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry || column >= columnCount())
        return false;
    return info->entry->isValidValue(value, m_headerCells[column]->identifier(), errorDescription);
}

// Tells whether an input would look the same as the stored value and, if so, returns the stored
// one. Without readValue the typed text itself is compared; with it, the text the cell would show
// for that value. If a cell shows 1.004 as 1.00, an input read as 1 and also shown as 1.00 returns
// 1.004, so no precision is lost.
std::optional<QVariant> PLGridView::valueShownAs(uint64_t row, const QString& text, const QVariant* readValue) const
{
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry || !m_currentTextCell)
        return std::nullopt;
    // A blank row's first edit makes it a task, whatever its text.
    const auto* task = dynamic_cast<const PLTask*>(info->entry);
    const auto* resource = dynamic_cast<const PLResource*>(info->entry);
    if ((task && task->isNull()) || (resource && resource->storedIsNull()))
        return std::nullopt;
    const QVariant current = info->entry->valueForColumn(m_currentTextCell->identifier());
    // Both values are rendered by a separate copy, which leaves the cell being edited untouched.
    const std::unique_ptr<PLTextGridCell> probe = m_currentTextCell->copy();
    probe->setObjectValue(current);
    const QString shown = probe->stringValue();
    if (readValue)
        probe->setObjectValue(*readValue);
    if ((readValue ? probe->stringValue() : text) != shown)
        return std::nullopt;
    return current;
}

bool PLGridView::isEntryAcceptable(
    const QString& text, QVariant* newObject, QString* errorDescription, uint64_t row, uint64_t column)
{
    // The text the cell shows, typed again, changes nothing and needs no checks: an empty cell of a field the
    // row does not carry, or a value a file brought from outside today's limits, stays as it is.
    if (const std::optional<QVariant> current = valueShownAs(row, text, nullptr)) {
        // The stored value is handed back, not the typed text, so a caller that stores it loses
        // nothing to the display format.
        if (newObject)
            *newObject = *current;
        if (errorDescription)
            errorDescription->clear();
        return true;
    }
    // The value starts as the plain text and stays so for cells with no converter. Empty text in a
    // date or formatted cell also skips conversion and goes to the entry's check as an empty
    // string.
    QVariant value = text;
    QString message;
    bool accepted = true;
    if (auto* combo = dynamic_cast<PLComboBoxGridCell*>(m_currentTextCell.get()))
        // A list cell turns the text into its value: the item's index, or the item as the list spells it.
        accepted = combo->isEntryAcceptable(text, &value, &message);
    else if (auto* date = dynamic_cast<PLDatePickerGridCell*>(m_currentTextCell.get()); date && !text.isEmpty())
        // A date shown without its time keeps the time of day; a manual task's date may be free text.
        accepted = date->isEntryAcceptable(text, &value, &message);
    else if (m_currentTextCell && m_currentTextCell->formatter() && !text.isEmpty())
        accepted = m_currentTextCell->formatter()->getObjectValue(&value, text, &message);
    // The entry has the last word, and only on input the cell could convert. Without newObject,
    // the raw text is checked in place of the converted value.
    if (accepted)
        accepted = isValidObjectValue(newObject ? value : QVariant(text), &message, row, column);
    // The value is written out even when it was refused, so callers must look at the result before
    // using it.
    if (newObject)
        *newObject = value;
    if (errorDescription)
        *errorDescription = message;
    // The popover needs a caller that asked for the message and a message that is not blank. Its
    // rectangle is converted from document to widget coordinates.
    if (!accepted && errorDescription && !message.trimmed().isEmpty()) {
        const QRectF cell = rectForCellAtRow(row, column);
        PLErrorPopover::showRelativeToRect(QRectF(widgetPointFromDocument(cell.topLeft()), cell.size()), this, message);
    }
    return accepted;
}

// Checks the text but stores nothing; validateEditing converts it again when it is stored. With no
// edit running there is nothing to refuse, so the answer is true.
bool PLGridView::textShouldEndEditing()
{
    if (!isEditing())
        return true;
    QVariant value;
    QString message;
    if (isEntryAcceptable(
            PLGridViewEditorText(m_textObject), &value, &message, uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x)))
        return true;
    beep();
    return false;
}

namespace {

// The entry's setter of a grid edit: the value with the row height under one undo record.
void PLGridViewStoreValue(PLEntry* entry, const QVariant& value, int64_t rowHeight, const QString& column,
    const QString& table, const QString& view)
{
    // Tasks, resources and assignments take the row height, table and view along with the value.
    // Any other entry gets the value alone.
    if (auto* task = dynamic_cast<PLTask*>(entry))
        task->setValueRowHeight(value, rowHeight, column, table, view, true, true);
    else if (auto* resource = dynamic_cast<PLResource*>(entry))
        resource->setValueRowHeight(value, rowHeight, column, table, view, true, true);
    else if (auto* assignment = dynamic_cast<PLAssignment*>(entry))
        assignment->setValueRowHeight(value, rowHeight, column, table, view, true, true);
    else
        entry->setValue(value, column, true, true, {});
}

} // namespace

// True means that the text was acceptable, not that something was written: an input that shows the
// same as before also returns true. The editor stays open either way.
bool PLGridView::validateEditing()
{
    if (!isEditing() || !m_currentTextCell)
        return false;
    const QString text = PLGridViewEditorText(m_textObject);
    const uint64_t row = uint64_t(m_focusedCell.y);
    const uint64_t column = uint64_t(m_focusedCell.x);
    QVariant value;
    QString message;
    if (!isEntryAcceptable(text, &value, &message, row, column))
        return false;
    // This must be worked out before the store below, because afterwards the entry holds the new
    // value and the comparison would find no change.
    const bool unchanged = valueShownAs(row, text, &value).has_value();
    m_currentTextCell->setObjectValue(value);
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry || unchanged)
        return true;
    m_popoverRect = rectForCellAtRow(row, column);
    PLGridViewStoreValue(info->entry, value, int64_t(info->rowHeight), m_currentTextCell->identifier(),
        m_displayConfig ? m_displayConfig->currentTableName() : QString(),
        m_displayConfig ? m_displayConfig->name() : QString());
    return true;
}

// Closes the edit without storing anything, so callers that want to keep the text run
// validateEditing first. An open error popover is closed even when no edit is running.
bool PLGridView::endEditing()
{
    PLErrorPopover::sharedPopover()->closePopover();
    if (!isEditing())
        return false;
    updateSelectionPath();
    PLTextView* editor = m_textObject;
    // Cleared before the editor is emptied, so the document's handlers see no active edit and do
    // not take the clearing for typing.
    m_textObject = nullptr;
    // The editor's typing history lives for one edit only.
    editor->blockSignals(true);
    editor->clear();
    editor->document()->clearUndoRedoStacks();
    editor->blockSignals(false);
    editor->hide();
    // The editor goes back under the grid, so between edits it does not depend on the background
    // widget.
    editor->setParent(this);
    editor->hide();
    if (m_editorBg)
        m_editorBg->hide();
    // The list cell must finish its own part while the current cell still exists; it is released
    // just below.
    if (auto* combo = dynamic_cast<PLComboBoxGridCell*>(m_currentTextCell.get()))
        combo->endEditing();
    if (m_currentTextCell)
        m_currentTextCell->setInEditing(false);
    m_currentTextCell.reset();
    checkViewSize();
    setFocus(Qt::OtherFocusReason);
    update();
    PLNotificationCenter::defaultCenter().post(PLGridEditStyleDidChange, document());
    return true;
}

void PLGridView::cancelOperation()
{
    if (isEditing())
        endEditing();
}

// The key handler calls this after textShouldEndEditing has agreed, so the result of the store is
// not looked at again here.
void PLGridView::textDidEndEditing(int movement, bool shift)
{
    validateEditing();
    endEditing();
    // A copy is taken because the selection calls below can change m_focusedCell while they work
    // from the old position.
    const PLGridCoord from = m_focusedCell;
    switch (movement) {
    case PLReturnTextMovement:
        if (shift)
            m_selection._selectPriorRowAfterCell(from);
        else
            m_selection._selectNextRowAfterCell(from);
        break;
    case PLTabTextMovement:
    case PLBacktabTextMovement: {
        const bool forwards = movement == PLTabTextMovement;
        // With this option the table's own tab handling decides where to go. The grid gets the
        // focus first, and the early return keeps the steps below from running.
        if (m_options.tabLeavesAtEnds) {
            setFocus(Qt::OtherFocusReason);
            tabThroughTable(forwards);
            return;
        }
        const bool moved
            = forwards ? m_selection._selectNextCellAfterCell(from) : m_selection._selectPreviousCellAfterCell(from);
        if (!moved && onLeaveGrid)
            onLeaveGrid(forwards);
        break;
    }
    default:
        break;
    }
    setFocus(Qt::OtherFocusReason);
}

// Values

QVariant PLGridView::valueForCellAtRow(uint64_t row, int64_t column) const
{
    // The sign is tested before the cast to unsigned. A bad position or a row without an entry
    // gives an invalid QVariant, not an error.
    if (row == PLNotFound || column < 0 || uint64_t(column) >= columnCount())
        return {};
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry)
        return {};
    return info->entry->valueForColumn(m_headerCells[uint64_t(column)]->identifier());
}

void PLGridView::setValueForCellAtRow(const QVariant& value, uint64_t row, uint64_t column)
{
    // Writes straight to the entry without the acceptance check that typed text goes through.
    if (column >= columnCount() || row >= rowCount())
        return;
    const QString identifier = m_headerCells[column]->identifier();
    const PLRowInfo* info = rowInfoForRow(row);
    if (!info || !info->entry) {
        // A blank row beyond the entries gets new ones up to and including itself. With 5 entries
        // and row 7, 7 - 5 + 1 = 3 are added at index 5, for rows 5, 6 and 7. The row info is then
        // looked up anew, since the old one had no entry.
        const uint64_t entries = entryCount();
        if (row < entries || !addEntries(row - entries + 1, entries))
            return;
        info = rowInfoForRow(row);
        if (!info || !info->entry)
            return;
    }
    info->entry->setValue(value, identifier, true, true, {});
}

// Scrolling

void PLGridView::scrollCellToVisible(uint64_t cellIndex)
{
    uint64_t row = 0;
    uint64_t column = 0;
    // An index that getRow cannot turn into a row and column leaves the view where it is.
    if (!getRow(&row, &column, cellIndex))
        return;
    scrollRowToVisible(row);
    scrollColumnToVisible(column);
}

void PLGridView::scrollRowToVisible(uint64_t row)
{
    const QRectF visible = visibleDocumentRect();
    const QRectF rect = rectForRow(row);
    if (rect.isNull() || visible.height() <= 0)
        return;
    // A hidden row is brought to about the middle, not just to the edge. With 400 visible, a row
    // at 900 below the view gives an origin of 900 - 200 = 700, limited to the last full view of
    // the grid. A row already in full view causes no scrolling.
    const double half = std::floor(visible.height() * 0.5);
    const double gridHeight = std::max(documentSize().height(), visible.height());
    if (rect.y() < visible.y())
        setDocumentOrigin(QPointF(visible.x(), std::max(0.0, rect.y() - half)));
    else if (rect.y() + rect.height() > visible.y() + visible.height())
        setDocumentOrigin(
            QPointF(visible.x(), std::max(0.0, std::min(gridHeight - visible.height(), rect.y() - half))));
}

void PLGridView::scrollColumnToVisible(uint64_t column)
{
    const QRectF visible = visibleDocumentRect();
    const QRectF rect = rectForColumn(column);
    if (rect.isNull() || visible.width() <= 0)
        return;
    // At least the visible width, so the largest allowed origin computed below cannot be negative.
    const double gridWidth = std::max(documentSize().width(), visible.width());
    if (rect.x() < visible.x()) {
        setDocumentOrigin(QPointF(rect.x(), visible.y()));
        return;
    }
    // Columns move only as far as needed. With 0 to 500 visible and a right edge at 620, the view
    // shifts by 120.
    const double beyond = rect.x() + rect.width() - (visible.x() + visible.width());
    if (beyond > 0)
        setDocumentOrigin(QPointF(std::min(gridWidth - visible.width(), visible.x() + beyond), visible.y()));
}

// Configuration and theme while editing

void PLGridView::editorConfigDidChange()
{
    if (!m_textObject || !m_editorBg)
        return;
    // An invalid colour means that the editor has none of its own; null then lets
    // cellBgColorForColor choose by row. The row is raised to at least 0, since a focused row of
    // -1 would become a huge number when cast.
    const QColor real = m_textObject->realBackgroundColor();
    const PLColorPtr color = real.isValid() ? PLColor::colorWithColor(real) : nullptr;
    static_cast<PLGridEditorBgView*>(m_editorBg)
        ->setBackgroundColor(cellBgColorForColor(color.get(), uint64_t(std::max<int64_t>(m_focusedRow, 0)))->color());
}

void PLGridView::editorThemeDidChange()
{
    if (!m_textObject || !m_currentTextCell)
        return;
    // The style is set first because the editing attributes read next come from the cell that
    // carries it. The text is not reloaded, so what the user has typed so far stays.
    const auto style = styleForCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x));
    m_currentTextCell->setCellStyle(style.get());
    if (const auto& attributes = m_currentTextCell->editingAttributes()) {
        QPalette palette = m_textObject->palette();
        palette.setColor(QPalette::Text, attributes->foregroundColor);
        m_textObject->setPalette(palette);
    }
    editorConfigDidChange();
    if (PLStyleManager* styles = styleManager(); styles && styles->highlightColor())
        static_cast<PLGridEditorBgView*>(m_editorBg)->setHighlightColor(styles->highlightColor()->color());
    m_textObject->update();
}
