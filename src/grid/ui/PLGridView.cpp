/*
 * Keeps a grid's rows, columns and selection in step with the document it shows. Document
 * notifications queue one deferred reload, rebuild or adjust the columns, or ask for a restyle or
 * repaint. m_headerCells and m_columnCells run in parallel, one index per column, and a selected
 * cell is stored as row × column count + column, so its meaning depends on the number of columns.
 * Text heights are cached by entry and must be dropped before changed rows are measured again. A
 * reload moves or trims the selection once the rows are rebuilt, then notes it for the next reload
 * to compare with.
 */
#include "grid/ui/PLGridView.h"

#include "controls/ui/PLMiniToolbarView.h"
#include "document/ui/PLDocumentController.h"
#include "grid/cells/PLCheckBoxGridCell.h"
#include "grid/cells/PLDatePickerGridCell.h"
#include "grid/cells/PLDisclosureTextGridCell.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/cells/PLTaskInfoGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/cells/ui/PLGridCellPopUps.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLCoding.h"
#include "styles/PLBarStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The notifications after which a grid reloads its rows.
const QStringList& gridReloadNotifications()
{
    static const QStringList names {
        PLEntryStyleDidChange,
        QStringLiteral("NumberOfStylesDidChange"),
        PLProjectInfoDidChange,
        PLProjectOptionsDidChange,
        PLCurrentFilterDidChange,
        PLNumberOfTasksDidChange,
        PLNumberOfResourcesDidChange,
        PLNumberOfAssignmentsDidChange,
    };
    return names;
}

// The notifications of styles changed in place, after which a grid repaints and lays out only what moved.
const QStringList& gridRestyleNotifications()
{
    static const QStringList names {
        StylesDidChange,
        QStringLiteral("PLCellStyleDidChange"),
        QStringLiteral("PLBarStyleDidChange"),
    };
    return names;
}

} // namespace

PLGridView::PLGridView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(document, parent)
    , m_indikatorCell(std::make_unique<PLFixedVerticalCell>())
{
    m_rowInfos.reserve(1000);
    if (PLStyleManager* styles = styleManager()) {
        if (const PLStylePtr normal = styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"))) {
            // The style's minimum is brought up to date before it is read, since the default row
            // height and the values set from it below depend on it.
            normal->updateMinimumRowHeight();
            // A style without a minimum would give rows of no height, which the drawing divides by.
            m_defaultRowHeight = std::max<uint64_t>(PLCappedRowHeight(normal->minimumRowHeight()), 1);
        }
    }
    m_smallestRowHeight = m_defaultRowHeight;
    m_greatestRowHeight = m_defaultRowHeight;
    m_scaledDefaultRowHeight = int64_t(m_defaultRowHeight);
    setMinViewSize(QSizeF(double(m_columnEndSpace), double(m_defaultRowHeight)));
    // Observed without a sender and kept apart from m_documentObservers, so a change of document
    // leaves it in place.
    m_localeObserver = PLNotificationCenter::defaultCenter().observe(
        PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { currentLocaleDidChange(); });
    observeDocument();
    PLRegisterGridCellPopUps();
}

PLGridView::~PLGridView()
{
    *m_alive = false;
    // The document handlers capture this, so they are released before the members they use are
    // destroyed.
    m_documentObservers.clear();
}

// Ties the grid to the current document. The old observers go first, so calling it again does not
// double the handlers, and with no document the grid is left observing none.
void PLGridView::observeDocument()
{
    m_documentObservers.clear();
    PLDocumentInterface* doc = document();
    if (!doc)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    const void* object = doc;
    // Each handler is bound to this document as the sender, so another open document's changes do
    // not reach this grid.
    auto add = [&](const QString& name, std::function<void(const PLNotification&)> handler) {
        m_documentObservers.push_back(center.observe(name, object, std::move(handler)));
    };
    add(PLTableRowHeightDidChanged, [this](const PLNotification& n) { rowHeightDidChange(n); });
    add(PLNumberOfColumnsDidChange, [this](const PLNotification& n) { onNumberOfColumnsDidChange(n); });
    add(PLOrderOfColumnsDidChange, [this](const PLNotification& n) { onOrderOfColumnsDidChange(n); });
    add(PLColumnsDidChange, [this](const PLNotification& n) { onColumnDidChange(n); });
    add(PLDisplayConfigDidChanged, [this](const PLNotification& n) { onDisplayConfigDidChange(n); });
    // These changes name no entry: any text may have changed with them (a batch of edits made quietly ends
    // with a count notification).
    for (const QString& name : gridReloadNotifications()) {
        // Entries made or removed: the command that did it places the selection by row (a new row selected).
        const bool counted = name == PLNumberOfTasksDidChange || name == PLNumberOfResourcesDidChange
            || name == PLNumberOfAssignmentsDidChange;
        add(name, [this, counted](const PLNotification&) {
            // The flag only gathers here: a count notification followed by a project-info one
            // before the reload still leaves it true. reloadData clears it.
            m_entriesCounted = m_entriesCounted || counted;
            entryTextsMayHaveChanged();
            setNeedsReload();
        });
    }
    for (const QString& name : gridRestyleNotifications())
        add(name, [this](const PLNotification&) { setNeedsRestyle(); });
    // A calendar change repaints what is there; rows, columns and cached heights stay as they are.
    add(CalendarsDidChange, [this](const PLNotification&) { update(); });
    for (const QString& name : { PLTaskDidChange, PLResourceDidChange, PLAssignmentDidChange })
        add(name, [this](const PLNotification& n) { onEntryDidChange(n); });
    add(PLLinksDidChange, [this](const PLNotification& n) { onLinksDidChange(n); });
}

// The base class takes the document first because observeDocument reads it back through
// document(). The cached heights are keyed by entry pointers, which mean nothing in another
// document.
void PLGridView::setDocument(PLDocumentInterface* newDocument)
{
    PLContentClientView::setDocument(newDocument);
    m_textHeights.clear();
    observeDocument();
}

PLUndoManager* PLGridView::undoManager() const
{
    return document() ? document()->undoManager() : nullptr;
}

// Null without a document or without a project, so callers test it. The pointer is borrowed: the
// project's own smart pointer keeps the manager alive.
PLStyleManager* PLGridView::styleManager() const
{
    PLProject* project = document() ? document()->project() : nullptr;
    return project ? project->styleManager().get() : nullptr;
}

void PLGridView::documentDidFinishLoading()
{
    PLProject* project = document() ? document()->project() : nullptr;
    // A current configuration of another kind, or none, leaves the grid's present one in place.
    // The reload comes after, so that it works with the new configuration.
    if (auto* config = project ? dynamic_cast<PLGridViewDisplayConfig*>(project->currentConfig()) : nullptr)
        setDisplayConfig(config);
    reloadData();
}

// Reloading

void PLGridView::setNeedsReload()
{
    // A burst of notifications costs one reload: the first raises the flag and starts a zero
    // timer, and the rest return here until the event loop runs it.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    // With the view as context object, Qt drops the call if the view is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock())
            flushPendingReload();
    });
}

// Can also be called ahead of the timer by code that needs current rows at once; the timer then
// finds the flag down and does nothing.
void PLGridView::flushPendingReload()
{
    if (!m_reloadPending)
        return;
    // Lowered before the reload, not after, so that a request made once the reload has begun is
    // not wiped out by this line.
    m_reloadPending = false;
    reloadData();
}

void PLGridView::reloadData()
{
    // A reload asked for earlier is done by this one.
    m_reloadPending = false;
    // A full reload also covers a restyle that was still waiting.
    m_restylePending = false;
    PLContentClientView::reloadData();
    // The rows may have moved, so the remembered info-column row and its rectangle no longer point
    // at anything.
    m_currentInfoColumnRowIndex = PLNotFound;
    m_currentInfoColumnRect = QRectF();
    updateRowHints();
    noteRowStyleGeometry();

    // A subclass has built its rows before this: the entries the selection stood on are the ones noted when it
    // was last made or reloaded.
    const bool kept = !m_entriesCounted && keepSelectionOnEntries(m_heldSelection);
    // Used up by this reload: the next one follows entries again unless another count notification
    // comes in.
    m_entriesCounted = false;
    bool changed = false;
    const uint64_t rows = rowCount();
    // With no rows no index can be valid, so the whole selection goes and the trimming below is
    // skipped.
    if (rows == 0) {
        unselectAll();
    } else {
        // Whatever lies past the rows goes, in one step per set.
        if (!m_selectedRows.isEmpty() && m_selectedRows.lastIndex() >= rows) {
            // With 10 rows and a last selected index of 14, this removes five indexes starting at
            // 10.
            m_selectedRows.removeRange(rows, m_selectedRows.lastIndex() - rows + 1);
            changed = true;
            if (m_selectedRows.isEmpty()) {
                // When trimming leaves nothing, unselectAll takes over and changed is lowered
                // again, so selectionDidChange is not sent from here as well.
                unselectAll();
                changed = false;
            }
        }
        if (!m_selectedCells.isEmpty()) {
            // Cells are numbered row by row, so those of missing rows form one tail: with 10 rows
            // of 4 columns it starts at 40.
            const uint64_t firstInvalid = rows * columnCount();
            if (m_selectedCells.lastIndex() >= firstInvalid) {
                m_selectedCells.removeRange(firstInvalid, m_selectedCells.lastIndex() - firstInvalid + 1);
                changed = true;
                if (m_selectedCells.isEmpty()) {
                    unselectAll();
                    changed = false;
                }
            }
        }
    }
    // A single selected cell takes the focus back at its present place. Index 22 with 4 columns is
    // row 5, column 2. The column count is tested first because it is the divisor.
    if (m_selectedCells.count() == 1 && columnCount() > 0) {
        const uint64_t index = m_selectedCells.firstIndex();
        const uint64_t row = index / columnCount();
        const uint64_t column = index % columnCount();
        m_focusedCell = { int64_t(column), int64_t(row) };
        setFocusedRow(int64_t(row));
        m_clickedCell = m_focusedCell;
        initFocusedCell();
        scrollCellToVisible(index);
    }
    updateSelectionPath();
    updateSelectedEntries();
    // The largest ID may have gained a digit.
    updateScaledIndikatorWidth();
    update();
    if (QWidget* strip = indikatorView())
        strip->update();
    // Noted after the moving and trimming above, so the next reload compares with the selection as
    // it was settled here.
    m_heldSelection = heldSelection();
    if (kept) {
        // Committed as a selection of the user's: the inspector, which may have read the moved rows before this
        // reload, follows it again.
        m_selection.selectionMoved();
    } else if (contentView() && changed) {
        contentView()->selectionDidChange(this);
    }
    if (isAuxViewVisible())
        auxView()->reloadData();
    validateToolbarButtons();
}

// Takes a snapshot of the selection with the entry each touched row holds now. The entries are
// plain pointers, not owned, and the column count is kept because the cell indexes can't be read
// without it.
PLGridView::HeldSelection PLGridView::heldSelection() const
{
    HeldSelection held;
    held.rowIndexes = m_selectedRows;
    held.cellIndexes = m_selectedCells;
    held.columns = columnCount();
    // One entry a row, however many of its cells are selected.
    PLIndexSet touched = m_selectedRows;
    if (held.columns > 0) {
        for (const PLIndexSet::Range& range : m_selectedCells.ranges()) {
            // Turns a run of cells into the rows it crosses: with 4 columns, cells 6 to 13 give
            // first = 1 and last = 13 / 4 = 3, so rows 1 to 3. end() is one past the run, hence
            // the minus one.
            const uint64_t first = range.location / held.columns;
            touched.addRange(first, (range.end() - 1) / held.columns - first + 1);
        }
    }
    held.rowEntries.reserve(size_t(touched.count()));
    for (const PLIndexSet::Range& range : touched.ranges()) {
        // Rows are visited in ascending order, which the binary search in keepSelectionOnEntries
        // relies on. A row without an entry is noted with null.
        for (uint64_t row = range.location; row < range.end(); ++row)
            held.rowEntries.emplace_back(row, entryAtIndex(row));
    }
    return held;
}

// Returns true only when the selection was replaced, which reloadData takes as the sign to report
// a move. The held pointers are compared and hashed here, not dereferenced, so an entry that has
// left the rows is simply not found.
bool PLGridView::keepSelectionOnEntries(const HeldSelection& held)
{
    // The selection holds entries, not places: rows a filter hides above them, or an Undo brings back, move them,
    // and the selection (and with it the inspector) stays on what the user chose. Rows without an entry keep
    // their places; after entries were made or removed the reload keeps places (see m_entriesCounted).
    // Only a selection that is still the one noted moves with its entries; one made since stays as it is.
    if (held.rowIndexes != m_selectedRows || held.cellIndexes != m_selectedCells)
        return false;
    // One row that now shows another entry is enough to rebuild the sets; if none does, the
    // indexes still fit and the search table is not built.
    const bool moved = std::any_of(held.rowEntries.cbegin(), held.rowEntries.cend(),
        [this](const auto& rowEntry) { return entryAtIndex(rowEntry.first) != rowEntry.second; });
    if (!moved)
        return false;
    // Built in one pass so that a large selection does not scan the rows once per selected row. If
    // an entry stands in several rows, the last one wins, since insert replaces the value.
    QHash<const PLEntry*, uint64_t> rowOf;
    rowOf.reserve(qsizetype(m_rowInfos.size()));
    for (size_t row = 0; row < m_rowInfos.size(); ++row)
        rowOf.insert(m_rowInfos[row].entry, uint64_t(row));
    // The row a held row's entry stands at now, or none where it left the rows.
    const auto entryOf = [&held](uint64_t row) {
        const auto at = std::lower_bound(held.rowEntries.cbegin(), held.rowEntries.cend(), row,
            [](const auto& rowEntry, uint64_t wanted) { return rowEntry.first < wanted; });
        return at != held.rowEntries.cend() && at->first == row ? at->second : nullptr;
    };
    const auto rowNow = [&rowOf](const PLEntry* entry) -> std::optional<uint64_t> {
        const auto found = entry ? rowOf.constFind(entry) : rowOf.constEnd();
        return found != rowOf.constEnd() ? std::optional<uint64_t>(*found) : std::nullopt;
    };
    PLIndexSet rows;
    for (const PLIndexSet::Range& range : held.rowIndexes.ranges()) {
        for (uint64_t row = range.location; row < range.end(); ++row) {
            // Three outcomes: an entry still shown selects its new row, a row noted without an
            // entry keeps its number, and an entry no longer shown drops out of the selection.
            const PLEntry* entry = entryOf(row);
            if (const auto now = rowNow(entry))
                rows.add(*now);
            else if (!entry)
                rows.add(row);
        }
    }
    PLIndexSet cells;
    const uint64_t columns = columnCount();
    if (held.columns > 0) {
        for (const PLIndexSet::Range& range : held.cellIndexes.ranges()) {
            for (uint64_t index = range.location; index < range.end(); ++index) {
                // The index is split with the old column count and put together with the new one.
                // Cell 22 of 4 columns is row 5, column 2; if its entry is now in row 7 of a
                // 5-column grid, it becomes 7 × 5 + 2 = 37. A column past the new count is
                // dropped.
                const uint64_t column = index % held.columns;
                if (const auto now = rowNow(entryOf(index / held.columns)); now && column < columns)
                    cells.add(*now * columns + column);
            }
        }
    }
    m_selectedRows = rows;
    m_selectedCells = cells;
    return true;
}

void PLGridView::validateToolbarButtons()
{
    PLMiniToolbarView* toolbar = toolbarView();
    if (!toolbar)
        return;
    // The items are guarded pointers, so a button deleted meanwhile reads as null and fails the
    // cast instead of being used.
    for (const QPointer<QWidget>& item : toolbar->items()) {
        if (auto* button = dynamic_cast<PLMiniToolbarButton*>(item.data()))
            // A button keeps its command's stored spelling as its name.
            button->setEnabled(validateCommand(PLCommands::fromSpelling(button->objectName()), button));
    }
}

// Reads the styles again by name and measures again the rows whose height follows their text.
void PLGridView::updateStyles()
{
    PLGridViewDisplayConfig* config = m_displayConfig;
    // The header cells receive a plain pointer, while m_headerStyle holds the style for them.
    // Whenever it is replaced, the cells must be given the new pointer, as the loop below does.
    m_headerStyle = config ? config->headerStyle() : nullptr;
    for (const auto& cell : m_headerCells)
        cell->setCellStyle(m_headerStyle.get());
    PLStyleManager* styles = styleManager();
    // Cleared before the loop, or the rows could be measured with heights cached under the old
    // styles.
    m_textHeights.clear();
    for (PLRowInfo& row : m_rowInfos) {
        QString styleName;
        if (row.entry && config)
            styleName = row.entry->styleNameForView(config->name(), config->currentTableName(), *config);
        row.rowStyle = styles && !styleName.isEmpty() ? styles->styleWithName(styleName) : nullptr;
        // A non-zero customRowHeight marks a height set for that row, which a style change must
        // not overwrite.
        if (row.customRowHeight == 0)
            row.rowHeight = getMaxTextHeightForRowInfo(row);
    }
    noteRowStyleGeometry();
}

void PLGridView::currentLocaleDidChange()
{
    for (const auto& cell : m_columnCells)
        cell->currentLocaleDidChange();
    m_textHeights.clear();
    // Another locale writes its dates wider or narrower.
    refitShownColumnWidths(true);
    update();
}

void PLGridView::onNumberOfColumnsDidChange(const PLNotification& notification)
{
    if (!m_displayConfig)
        return;
    setColumns(m_displayConfig->columnsForTableWithName(m_displayConfig->currentTableName()));
    // Without details the rebuild is all there is to do. With them, an action other than "add"
    // also clears the selection, while an added column is scrolled into view if the current table
    // holds it.
    if (notification.userInfo.isEmpty())
        return;
    if (notification.userInfo.value(PLActionKey).toString() != QLatin1String("add")) {
        unselectAll();
        return;
    }
    const auto added = codingObject<PLColumnDescription>(notification.userInfo.value(PLColumnDescriptionKey));
    if (added && m_displayConfig->currentTableContainsColumnWithName(added->identifier()))
        scrollColumnToVisible(indexOfColumnWithIdentifier(added->identifier()));
}

void PLGridView::onOrderOfColumnsDidChange(const PLNotification& notification)
{
    // A move in another table of the configuration leaves this grid as it is.
    const auto moved = codingObject<PLColumnDescription>(notification.userInfo.value(PLColumnDescriptionKey));
    if (!m_displayConfig || (moved && !m_displayConfig->currentTableContainsColumnWithName(moved->identifier())))
        return;
    setColumns(m_displayConfig->columnsForTableWithName(m_displayConfig->currentTableName()));
    if (moved)
        scrollColumnToVisible(indexOfColumnWithIdentifier(moved->identifier()));
}

void PLGridView::onColumnDidChange(const PLNotification& notification)
{
    const auto changed = codingObject<PLColumnDescription>(notification.userInfo.value(PLColumnDescriptionKey));
    const uint64_t column = changed ? indexOfColumnWithIdentifier(changed->identifier()) : PLNotFound;
    // The change names no column, or one this grid does not show. The cells then stay as they are
    // and just the column menu is rebuilt.
    if (column == PLNotFound) {
        buildColumnMenu();
        return;
    }
    columnDescriptionDidChange(column);
}

// Applies a changed description to the existing pair of cells instead of rebuilding the columns
// through setColumns, so the other cells and the selection are untouched.
void PLGridView::columnDescriptionDidChange(uint64_t column)
{
    if (column >= columnCount())
        return;
    PLTextGridCell* header = m_headerCells[column].get();
    PLTextGridCell* cell = m_columnCells[column].get();
    const PLColumnDescriptionPtr description = header->columnDescription();
    if (!description)
        return;
    PLCellParagraph headerParagraph;
    headerParagraph.alignment = PLCellAlignmentFromStored(description->headerAlignment());
    headerParagraph.lineBreakMode = PLLineBreakMode::WordWrap;
    header->setParagraphStyle(headerParagraph);
    header->setStringValue(description->caption());
    PLCellParagraph dataParagraph;
    dataParagraph.alignment = PLCellAlignmentFromStored(description->dataAlignment());
    // A data cell wraps only if its class does; otherwise its text is cut at the end. The header
    // above wraps in either case.
    dataParagraph.lineBreakMode = cell->wraps() ? PLLineBreakMode::WordWrap : PLLineBreakMode::TruncateTail;
    cell->setParagraphStyle(dataParagraph);
    buildColumnMenu();
    updateHeaderToolTips();
    const uint64_t shown = shownColumnWidth(*header);
    // Both widths are unscaled here. If they agree, new text or alignment needs just a repaint,
    // not a new layout.
    if (header->width() == shown) {
        update();
        if (QWidget* headerView = plHeaderView())
            headerView->update();
        return;
    }
    // setColWidth is handed the scaled width, rounded down: a shown width of 75 at a scale of 1.5
    // is passed as floor(112.5) = 112.
    setColWidth(uint64_t(std::floor(double(shown) * scaleFactor())), column);
}

void PLGridView::onEntryDidChange(const PLNotification& notification)
{
    // The heights are dropped at once, although the reload waits: this notification is gone by
    // then, and with it the names of the changed entries.
    dropCachedTextHeights(notification);
    setNeedsReload();
}

void PLGridView::onLinksDidChange(const PLNotification&)
{
    update();
    validateToolbarButtons();
}

void PLGridView::dropCachedTextHeights(const PLNotification& notification)
{
    // Only the entries a change names lose their measured heights (a batch of edits names all it changed);
    // a change that names none may have touched any row.
    const QVariantMap& info = notification.userInfo;
    // The keys are tried from the narrowest to the widest. A missing key or a value of another
    // type gives a null pointer, which leads on to the lists.
    if (auto shared = info.value(PLEntryKey).value<std::shared_ptr<PLEntry>>()) {
        dropTextHeightsOf(shared.get());
    } else if (info.contains(PLEntriesKey)) {
        for (const auto& listed : info.value(PLEntriesKey).value<PLEntryPtrList>())
            dropTextHeightsOf(listed.get());
    } else if (info.contains(PLTasksKey)) {
        for (const auto& listed : info.value(PLTasksKey).value<PLTaskPtrList>())
            dropTextHeightsOf(listed.get());
    } else {
        m_textHeights.clear();
    }
}

// Follows assignments as well, because a row can show text from the entries it is joined to. A
// resource with two assignments on different tasks drops up to five records: its own, both
// assignments' and both tasks'. Removing an entry that has none cached does nothing.
void PLGridView::dropTextHeightsOf(const PLEntry* entry)
{
    if (!entry || m_textHeights.isEmpty())
        return;
    m_textHeights.remove(entry);
    if (const auto* task = dynamic_cast<const PLTask*>(entry)) {
        for (const auto& assignment : task->assignments())
            m_textHeights.remove(assignment.get());
    } else if (const auto* resource = dynamic_cast<const PLResource*>(entry)) {
        for (const auto& assignment : resource->assignments()) {
            m_textHeights.remove(assignment.get());
            m_textHeights.remove(assignment->task());
        }
    } else if (const auto* assignment = dynamic_cast<const PLAssignment*>(entry)) {
        m_textHeights.remove(assignment->task());
        m_textHeights.remove(assignment->resource());
    }
}

// The cache has two levels, an entry and then its measured heights, so this adds up the inner
// sizes; an entry with three heights counts as three.
int PLGridView::cachedTextHeightCount() const
{
    int count = 0;
    for (const auto& heights : m_textHeights)
        count += heights.size();
    return count;
}

// Data access

PLEntry* PLGridView::entryAtIndex(uint64_t row) const
{
    // Null means either a row past the end or a row that has no entry; a caller that must tell
    // them apart asks rowInfoForRow.
    const PLRowInfo* info = rowInfoForRow(row);
    return info ? info->entry : nullptr;
}

// The pointer leads into m_rowInfos, so it must not be kept across anything that adds, removes or
// rebuilds rows.
PLRowInfo* PLGridView::rowInfoForRow(uint64_t row)
{
    return row < m_rowInfos.size() ? &m_rowInfos[row] : nullptr;
}

const PLRowInfo* PLGridView::rowInfoForRow(uint64_t row) const
{
    return row < m_rowInfos.size() ? &m_rowInfos[row] : nullptr;
}

// Searches from the top and returns the first match. The row number is written only on success, so
// on null the caller's variable still holds its earlier value.
PLRowInfo* PLGridView::rowInfoWithEntry(const PLEntry* entry, uint64_t* row)
{
    if (!entry)
        return nullptr;
    for (size_t i = 0; i < m_rowInfos.size(); ++i) {
        if (m_rowInfos[i].entry == entry) {
            if (row)
                *row = i;
            return &m_rowInfos[i];
        }
    }
    return nullptr;
}

// Remembers one step back. Setting the same row twice makes the old and the new row equal, so the
// earlier one is lost.
void PLGridView::setFocusedRow(int64_t row)
{
    m_oldFocusedRow = m_focusedRow;
    m_focusedRow = row;
}

PLTextGridCell* PLGridView::dataCellAtIndex(uint64_t column) const
{
    return column < m_columnCells.size() ? m_columnCells[column].get() : nullptr;
}

QList<std::shared_ptr<PLColumnDescription>> PLGridView::selectedColumnDescs() const
{
    QList<std::shared_ptr<PLColumnDescription>> columns;
    // The kinds of selection are tried in a fixed order: selected rows stand for the full set of
    // columns, then come selected columns, then cells.
    if (!m_selectedRows.isEmpty()) {
        for (const auto& cell : m_columnCells)
            columns.append(cell->columnDescription());
    } else if (!m_selectedCols.isEmpty()) {
        for (uint64_t column : m_selectedCols.indexes()) {
            if (column < m_columnCells.size())
                columns.append(m_columnCells[column]->columnDescription());
        }
    } else if (!m_selectedCells.isEmpty() && columnCount() > 0) {
        // Cells give the columns of the first selected row alone. With 4 columns and cells 5, 6
        // and 9, the first row is 1: cells 5 and 6 add columns 1 and 2, and 9 lies in row 2 and
        // ends the search.
        const uint64_t firstRow = m_selectedCells.firstIndex() / columnCount();
        for (const PLIndexSet::Range& range : m_selectedCells.ranges()) {
            for (uint64_t index = range.location; index < range.end(); ++index) {
                if (index / columnCount() != firstRow)
                    return columns;
                columns.append(m_columnCells[index % columnCount()]->columnDescription());
            }
        }
    }
    return columns;
}

void PLGridView::updateSelectedEntries()
{
    m_selection.updateSelectedEntries();
}

void PLGridView::unselectAll()
{
    m_selection.unselectAll();
    // The outlines go even when nothing was committed.
    m_selectionOutlines = {};
    update();
}

// Columns

uint64_t PLGridView::shownColumnWidth(const PLTextGridCell& header) const
{
    const std::shared_ptr<PLColumnDescription>& column = header.columnDescription();
    // A negative stored width counts as 0, since the unsigned conversion would otherwise turn it
    // into a huge number.
    const uint64_t width = column ? uint64_t(std::max<int64_t>(column->width(), 0)) : header.width();
    // A column at its standard width shows its title whole ("Material Label", not "Materi…"): the standard
    // widths were made for a narrower font. A width the user gave stays as it is.
    if (!column || column->width() != column->standardWidth() || !m_headerStyle || !header.displayAttributes())
        return width;
    // A title measuring 63.2 is given 64 + 1 = 65 units, and cellRectForTextRect then turns that
    // text width into the width of a cell.
    const double title = QFontMetricsF(header.displayAttributes()->font).horizontalAdvance(column->caption());
    double needed = std::ceil(header.cellRectForTextRect(QRectF(0, 0, std::ceil(title) + 1, 0)).width());
    // A date column's standard width was made for two-digit years: the dates past them, and a bold summary row
    // or a larger zoom, need more.
    for (size_t index = 0; index < m_headerCells.size(); ++index) {
        // The matching data cell is found through the header's address, so the header must already
        // be in m_headerCells. setColumns therefore stores both cells before it asks for a width.
        if (m_headerCells[index].get() == &header && index < m_columnCells.size())
            needed = std::max(needed, double(widestValueWidth(*m_columnCells[index])));
    }
    // A maximum of 0 means no limit. The limit holds back the growth made here, not the stored
    // width: with a width of 90 and a maximum of 80 the result is still 90.
    if (column->maximumWidth() > 0)
        needed = std::min(needed, double(column->maximumWidth()));
    return std::max(width, uint64_t(needed));
}

// Finds the smallest unscaled width at which the cell's widest candidate texts fit in each row
// style. 0 means the cell offers no candidates and so makes no demand on the width.
uint64_t PLGridView::widestValueWidth(const PLTextGridCell& cell) const
{
    const QStringList texts = cell.widestTextCandidates();
    if (texts.isEmpty())
        return 0;
    // Measured as the rows paint: a cell of the column's own class in each row style's cell style at the scale.
    const std::unique_ptr<PLTextGridCell> probe = cell.copy();
    // The styles and scale are tried on a copy, leaving the column's own cell as it was.
    probe->setPrinting(false);
    std::vector<const PLCellStyle*> styles;
    PLStyleManager* manager = styleManager();
    const PLStylePtr normal = manager ? manager->standardStyleWithName(QStringLiteral("PLTaskTypeNormal")) : nullptr;
    styles.push_back(normal ? normal->cellStyle().get() : nullptr);
    for (const PLStylePtr& rowStyle : m_rowStyles) {
        const std::shared_ptr<PLCellStyle> style = rowStyle->cellStyleForColumnWithIdentifier(cell.identifier());
        // Many row styles may share a cell style, and comparing pointers measures each one once.
        // The list also starts with the normal style, or null without one, so there is something
        // to try when no row styles exist.
        if (std::find(styles.begin(), styles.end(), style.get()) == styles.end())
            styles.push_back(style.get());
    }
    const double scale = scaleFactor();
    double needed = 0;
    for (const PLCellStyle* style : styles) {
        probe->setCellStyle(style);
        probe->setScaleFactor(scale);
        // Without display attributes there is no font to measure with, so that style has no say in
        // the result.
        if (!probe->displayAttributes())
            continue;
        const QFontMetricsF metrics(probe->displayAttributes()->font);
        double widest = 0;
        for (const QString& text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        needed = std::max(needed, probe->cellRectForTextRect(QRectF(0, 0, std::ceil(widest) + 1, 0)).width());
    }
    // The grid shows floor(width × scale): the smallest width that reaches what is needed.
    const double scaledNeed = std::ceil(needed);
    // With a need of 101 at a scale of 1.5, 67.33 rounds up to 68, and floor(102) reaches it. The
    // 1e-9 keeps a rounding error in the division from adding a whole unit, and the loop adds one
    // back if the product falls short. The scale must be above zero for the loop to end.
    auto width = uint64_t(std::max(0.0, std::ceil(scaledNeed / scale - 1e-9)));
    while (std::floor(double(width) * scale) < scaledNeed)
        ++width;
    return width;
}

// Returns whether any width changed. With layOut false the cells get their new widths but the
// layout and the repaint are left to the caller.
bool PLGridView::refitShownColumnWidths(bool layOut)
{
    bool changed = false;
    for (size_t column = 0; column < m_headerCells.size() && column < m_columnCells.size(); ++column) {
        PLTextGridCell& header = *m_headerCells[column];
        const uint64_t shown = shownColumnWidth(header);
        if (shown == header.width())
            continue;
        // Header and data cell are set together, or the titles would no longer line up with the
        // values below them.
        header.setWidth(shown);
        m_columnCells[column]->setWidth(shown);
        changed = true;
    }
    if (changed && layOut) {
        colWidthsChanged();
        update();
        if (QWidget* headerView = plHeaderView())
            headerView->update();
    }
    return changed;
}

// Builds a new header cell and data cell for each description. The old cells are destroyed at
// once, so a pointer taken from dataCellAtIndex does not survive this call.
void PLGridView::setColumns(const QList<std::shared_ptr<PLColumnDescription>>& columns)
{
    m_headerCells.clear();
    m_columnCells.clear();
    m_textHeights.clear();
    for (const auto& column : columns) {
        // A null description gets no cells, so column indexes count the cells built here and can
        // differ from positions in the list passed in.
        if (!column)
            continue;
        auto header = std::make_unique<PLHeaderGridCell>();
        header->setColumnDescription(column);
        header->setIdentifier(column->identifier());
        header->setObjectValue(column->caption());
        header->setCellStyle(m_headerStyle.get());
        if (m_headerStyle)
            header->setMinimumLineHeight(uint64_t(std::max(0.0, m_headerStyle->minimumRowHeight())));
        auto cell = PLGridCellFactory::cellWithClassName(column->cellClass());
        cell->setColumnDescription(column);
        cell->setIdentifier(column->identifier());
        PLCellParagraph paragraph;
        paragraph.alignment = PLCellAlignmentFromStored(column->dataAlignment());
        paragraph.lineBreakMode = cell->wraps() ? PLLineBreakMode::WordWrap : PLLineBreakMode::TruncateTail;
        cell->setParagraphStyle(paragraph);
        // Editing needs both: a column that is not read-only and a grid that allows it. The option
        // is read here, so a later change to it does not reach cells already built.
        cell->setIsEditable(!column->readOnly() && m_options.allowsEditing);
        cell->setDocument(document());
        // A check box stores its toggled value through the focused cell, with undo.
        if (auto* checkBox = dynamic_cast<PLCheckBoxGridCell*>(cell.get())) {
            // The handlers set in this chain capture this, which holds because the view owns the
            // cells and they do not outlive it.
            checkBox->setValueHandler([this](const QVariant& value, const QRectF& frame) {
                setValueForFocusedCell(value);
                // The frame comes in document coordinates, so its corner is converted to widget
                // coordinates; toAlignedRect then rounds outwards so that partly covered pixels
                // are repainted too.
                update(QRectF(widgetPointFromDocument(frame.topLeft()), frame.size()).toAlignedRect());
            });
        } else if (auto* date = dynamic_cast<PLDatePickerGridCell*>(cell.get())) {
            date->setShowsTime(m_displayConfig && m_displayConfig->showsDatesWithTime());
            date->setControlView(this);
        } else if (auto* combo = dynamic_cast<PLComboBoxGridCell*>(cell.get())) {
            combo->setControlView(this);
        } else if (auto* outline = dynamic_cast<PLDisclosureTextGridCell*>(cell.get())) {
            outline->setButtonClickHandler([this] { didClickInCellButton(); });
        } else if (connectImageOrTagsCell(cell.get())) {
        } else if (auto* info = dynamic_cast<PLTaskInfoGridCell*>(cell.get())) {
            info->setNotesHandler([this](const QRectF& iconRect) {
                // Tested when the icon is double-clicked, not when the column is built, so the
                // callback may be set or replaced later.
                if (onNotesIconDoubleClicked)
                    onNotesIconDoubleClicked(iconRect, rowIndexAtPoint(iconRect.topLeft()));
            });
        }
        m_headerCells.push_back(std::move(header));
        m_columnCells.push_back(std::move(cell));
        // Measured once the column's cell is there: a date column fits its format's widest date.
        m_headerCells.back()->setWidth(shownColumnWidth(*m_headerCells.back()));
        // The data cell copies the finished header width instead of measuring again, which keeps
        // the pair equal.
        m_columnCells.back()->setWidth(m_headerCells.back()->width());
    }
    // Selected columns that are gone go with them.
    if (!m_selectedCols.isEmpty() && m_selectedCols.lastIndex() >= columnCount())
        m_selectedCols.removeRange(columnCount(), m_selectedCols.lastIndex() - columnCount() + 1);
    updateColumns();
    buildColumnMenu();
    updateSelectionPath();
    update();
}

// Compares identifiers exactly and returns the first match. PLNotFound is returned for a column
// that is not shown, so the result must be checked before it is used as an index.
uint64_t PLGridView::indexOfColumnWithIdentifier(const QString& identifier) const
{
    for (size_t i = 0; i < m_columnCells.size(); ++i) {
        if (m_columnCells[i]->identifier() == identifier)
            return i;
    }
    return PLNotFound;
}
