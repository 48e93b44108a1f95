/*
 * Implements a cell whose value comes from a list, either its own items or a data source's. In
 * lookup mode setObjectValue turns an index into a selected item and a display text, and
 * isEntryAcceptable turns the edited text back into an index. While the user types, textDidChange
 * completes the text against the items and schedules the list. The list window is shared by the
 * combo cells: m_popup is set when it opens for this cell and reset in popUpDidClose, so a null
 * m_popup means that there is no list to keep in step.
 */
#include "grid/cells/PLComboBoxGridCell.h"

#include "grid/cells/PLGridCellControlView.h"
#include "platform/PLIndexSet.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcComboCell, "plenko.grid.cells.combo")

std::function<PLComboPopUp*()>& comboPopUpProvider()
{
    // A static local is built on first use, so a provider can be registered during static
    // initialisation of another source file.
    static std::function<PLComboPopUp*()> provider;
    return provider;
}

// A bool or a text does not count as an index, so a lookup cell given the text "3" shows that text
// instead of looking up item 3.
bool isComboNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

PLComboBoxGridCell::PLComboBoxGridCell() = default;

PLComboBoxGridCell::~PLComboBoxGridCell()
{
    // The shared list outlives the cell and would keep a dangling pointer to it.
    if (PLComboPopUp* shared = defaultPopUp(); shared && shared->cell() == this)
        shared->cellWillBeDestroyed(this);
}

PLComboPopUp* PLComboBoxGridCell::defaultPopUp()
{
    const auto& provider = comboPopUpProvider();
    return provider ? provider() : nullptr;
}

void PLComboBoxGridCell::setDefaultPopUpProvider(std::function<PLComboPopUp*()> provider)
{
    comboPopUpProvider() = std::move(provider);
}

std::unique_ptr<PLTextGridCell> PLComboBoxGridCell::newCell() const
{
    auto cell = std::make_unique<PLComboBoxGridCell>();
    cell->copyComboSettingsFrom(*this);
    return cell;
}

void PLComboBoxGridCell::copyComboSettingsFrom(const PLComboBoxGridCell& source)
{
    // The selection, the lookup text and the open list are left out, so a copy starts with nothing
    // selected and its list closed. The data source is copied as a plain pointer and must outlive
    // both cells.
    m_popUpList = source.m_popUpList;
    m_hasVerticalScroller = source.m_hasVerticalScroller;
    m_usesDataSource = source.m_usesDataSource;
    m_completes = source.m_completes;
    m_isLookupCombo = source.m_isLookupCombo;
    m_acceptsOnlyListEntries = source.m_acceptsOnlyListEntries;
    m_isMulti = source.m_isMulti;
    m_intercellSpacing = source.m_intercellSpacing;
    m_itemHeight = source.m_itemHeight;
    m_visibleItems = source.m_visibleItems;
    m_dataSource = source.m_dataSource;
    setControlView(source.controlView());
}

// Geometry

QRectF PLComboBoxGridCell::textRectForCellRect(const QRectF& cellRect) const
{
    // Kept because the pop-up is placed by it and isWantedEvent tests presses against it; both see
    // the rectangle of the latest call.
    m_textCellRect = PLPopUpButtonGridCell::textRectForCellRect(cellRect);
    return m_textCellRect;
}

// Value

void PLComboBoxGridCell::setObjectValue(const QVariant& value)
{
    // The list has to be current before the index is looked up, or the text would come from the
    // old items.
    updateItemsIfNeeded();
    PLTextGridCell::setObjectValue(value);
    // Reset first, so that a value that is no index leaves nothing selected and stringValue falls
    // back to the base cell's text.
    m_selectedItem = -1;
    m_hasLookupText = false;
    if (m_isLookupCombo && isComboNumber(value)) {
        // With the items "Day", "Night" and "Standard", the value 1 shows "Night". The value 7
        // shows nothing but is kept as the selected item, so with the cell's own list objectValue
        // still answers 7.
        m_selectedItem = value.toLongLong();
        // An index outside the list shows nothing.
        m_lookupText = textForValue(itemObjectValueAtIndex(m_selectedItem));
        m_hasLookupText = true;
    }
}

QVariant PLComboBoxGridCell::objectValue() const
{
    if (!m_isLookupCombo)
        return PLTextGridCell::objectValue();
    if (m_selectedItem == -1)
        return {};
    if (!m_usesDataSource)
        return QVariant(qlonglong(m_selectedItem));
    if (!m_dataSource) {
        logNoDataSource();
        return {};
    }
    // The data source takes a non-const cell, hence the cast in this const method.
    return m_dataSource->comboBoxCellObjectValueForItemAtIndex(const_cast<PLComboBoxGridCell*>(this), m_selectedItem);
}

QString PLComboBoxGridCell::stringValue() const
{
    // The flag is tested rather than the text: an empty lookup text must stay empty and not give
    // way to the base cell, which was handed the bare index.
    return m_hasLookupText ? m_lookupText : PLTextGridCell::stringValue();
}

// Settings

void PLComboBoxGridCell::setItemHeight(double height)
{
    if (height > 14.0)
        m_itemHeight = height;
}

void PLComboBoxGridCell::setNumberOfVisibleItems(int64_t count)
{
    if (count > 10)
        m_visibleItems = count;
}

// Items

void PLComboBoxGridCell::addItemWithObjectValue(const QVariant& object)
{
    m_popUpList.append(object);
    reloadData();
}

void PLComboBoxGridCell::addItemsWithObjectValues(const QVariantList& objects)
{
    m_popUpList.append(objects);
    reloadData();
}

void PLComboBoxGridCell::insertItemWithObjectValue(const QVariant& object, int64_t index)
{
    // QList::insert needs a position within the list; in a list of three items -5 becomes 0 and 9
    // becomes 3, which appends.
    m_popUpList.insert(qsizetype(std::clamp<int64_t>(index, 0, m_popUpList.size())), object);
    reloadData();
}

void PLComboBoxGridCell::removeItemWithObjectValue(const QVariant& object)
{
    m_popUpList.removeAll(object);
    reloadData();
}

void PLComboBoxGridCell::removeItemAtIndex(int64_t index)
{
    if (index >= 0 && index < m_popUpList.size())
        m_popUpList.removeAt(qsizetype(index));
    reloadData();
}

void PLComboBoxGridCell::removeAllItems()
{
    m_popUpList.clear();
    reloadData();
}

QVariant PLComboBoxGridCell::itemObjectValueAtIndex(int64_t index) const
{
    return index >= 0 && index < m_popUpList.size() ? m_popUpList.at(qsizetype(index)) : QVariant();
}

uint64_t PLComboBoxGridCell::indexOfItemWithObjectValue(const QVariant& object) const
{
    // The -1 of indexOf becomes the unsigned PLNotFound, which callers have to test for before
    // they cast the result to a signed index.
    const qsizetype index = m_popUpList.indexOf(object);
    return index < 0 ? PLNotFound : uint64_t(index);
}

void PLComboBoxGridCell::logNoDataSource() const
{
    qCWarning(lcComboCell).noquote() << className() + QStringLiteral(": No data source currently specified");
}

int64_t PLComboBoxGridCell::numberOfItems() const
{
    if (!m_usesDataSource)
        return m_popUpList.size();
    if (!m_dataSource) {
        logNoDataSource();
        return 0;
    }
    // A negative answer counts as an empty list.
    return std::max<int64_t>(0, m_dataSource->numberOfItemsInComboBoxCell(const_cast<PLComboBoxGridCell*>(this)));
}

QVariant PLComboBoxGridCell::objectValueAtIndex(int64_t index) const
{
    if (!m_usesDataSource)
        return itemObjectValueAtIndex(index);
    if (!m_dataSource) {
        logNoDataSource();
        return {};
    }
    return m_dataSource->comboBoxCellObjectValueForItemAtIndex(const_cast<PLComboBoxGridCell*>(this), index);
}

QString PLComboBoxGridCell::stringValueAtIndex(int64_t index) const
{
    const QVariant object = objectValueAtIndex(index);
    // A null text stands for "no such item", which the completion loops test with isNull; an empty
    // text is a real item.
    if (!object.isValid())
        return {};
    QString text = textForValue(object);
    // An item whose description is empty still has a text.
    return text.isNull() ? QLatin1String("") : text;
}

void PLComboBoxGridCell::reloadData()
{
    if (m_popup)
        m_popup->reloadData();
}

void PLComboBoxGridCell::noteNumberOfItemsChanged()
{
    if (m_popup)
        m_popup->noteNumberOfItemsChanged();
}

// Selection

QVariant PLComboBoxGridCell::objectValueOfSelectedItem() const
{
    return m_selectedItem == -1 ? QVariant() : itemObjectValueAtIndex(m_selectedItem);
}

void PLComboBoxGridCell::selectItemAtIndex(int64_t index)
{
    // Selecting the current item again ends here without a notification. As m_selectedItem is set
    // before the list is told, a call back with the same index ends here too.
    if (index < 0 || index >= numberOfItems() || index == m_selectedItem)
        return;
    m_selectedItem = index;
    if (m_popup)
        m_popup->selectItemAtIndex(index);
    postPopUpNotification(PLComboBoxSelectionDidChange);
}

void PLComboBoxGridCell::deselectItemAtIndex(int64_t index)
{
    // Without the test for -1, deselecting -1 while nothing is selected would match and post a
    // change.
    if (index != m_selectedItem || index == -1)
        return;
    m_selectedItem = -1;
    if (m_popup)
        m_popup->deselectItemAtIndex(index);
    postPopUpNotification(PLComboBoxSelectionDidChange);
}

void PLComboBoxGridCell::selectItemWithObjectValue(const QVariant& object)
{
    const uint64_t index = indexOfItemWithObjectValue(object);
    if (index != PLNotFound)
        selectItemAtIndex(int64_t(index));
}

void PLComboBoxGridCell::deselectAll()
{
    if (m_popup)
        m_popup->deselectAll();
}

void PLComboBoxGridCell::scrollItemAtIndexToTop(int64_t index)
{
    if (m_popup)
        m_popup->scrollItemAtIndexToTop(index);
}

void PLComboBoxGridCell::scrollItemAtIndexToVisible(int64_t index)
{
    if (m_popup)
        m_popup->scrollItemAtIndexToVisible(index);
}

// Completion and acceptance

std::optional<QString> PLComboBoxGridCell::completedString(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    updateItemsIfNeeded();
    const QString& typed = *text;
    if (m_usesDataSource) {
        if (!m_dataSource) {
            logNoDataSource();
        } else if (auto answer = m_dataSource->comboBoxCellCompletedString(this, typed)) {
            // The source's own completion wins; the scan below is the fallback when it gives no
            // answer. Neither selects an item.
            return answer;
        } else if (!typed.isEmpty()) {
            const int64_t count = numberOfItems();
            for (int64_t i = 0; i < count; ++i) {
                const QString item = stringValueAtIndex(i);
                // A null text ends the scan, and the typed text is returned as it is.
                if (item.isNull())
                    return typed;
                if (item.size() > typed.size() && item.startsWith(typed, Qt::CaseSensitive))
                    return item;
            }
        }
    } else if (!typed.isEmpty()) {
        // With the items "Standard" and "Standard 24h", typing "stand" selects item 0 and returns
        // "Standard". Typing "standard" finds item 0 equal in length, goes on, and returns the
        // longer "Standard 24h" with item 1 selected.
        const Qt::CaseSensitivity sensitivity = m_useCaseInsensitiveSearch ? Qt::CaseInsensitive : Qt::CaseSensitive;
        bool equalItemSeen = false;
        const int64_t count = numberOfItems();
        for (int64_t i = 0; i < count; ++i) {
            const QString item = stringValueAtIndex(i);
            if (item.isNull() || !item.startsWith(typed, sensitivity))
                continue;
            if (item.size() > typed.size()) {
                selectItemAtIndex(i);
                return item;
            }
            equalItemSeen = true;
        }
        // The text already names an item (apart from case): nothing to add, the selection stays.
        if (equalItemSeen)
            return typed;
    }
    // Reached when nothing matched, the text is empty or the data source is missing: the old
    // selection no longer fits the text.
    m_selectedItem = -1;
    if (m_popup)
        m_popup->deselectAll();
    return typed;
}

void PLComboBoxGridCell::selectCompleted()
{
    // While the text is edited the list opens on what was typed, not on the value the edit began with (a
    // lookup cell would put that value back into the editor).
    const PLCellFieldEditor* fieldEditor = isEditingNow() ? editor() : nullptr;
    const std::optional<QString> completed = completedString(fieldEditor ? fieldEditor->string() : stringValue());
    if (!completed)
        return;
    uint64_t index = PLNotFound;
    if (m_usesDataSource) {
        if (!m_dataSource) {
            logNoDataSource();
            return;
        }
        // No answer from the source leaves the selection as it is, and so does PLNotFound further
        // down.
        const auto answer = m_dataSource->comboBoxCellIndexOfItemWithStringValue(this, *completed);
        if (!answer)
            return;
        index = *answer;
    } else {
        for (qsizetype i = 0; i < m_popUpList.size(); ++i) {
            // The comparison is exact: if "night" was typed for the item "Night", the completion
            // returns "night", no item equals it, and the selection stays.
            if (textForValue(m_popUpList.at(i)) == *completed) {
                index = uint64_t(i);
                break;
            }
        }
    }
    // Sets the index without telling the list or posting a notification, unlike selectItemAtIndex.
    if (index != PLNotFound)
        setSelectedItem(int64_t(index));
}

bool PLComboBoxGridCell::isEntryAcceptable(const QString& text, QVariant* newObject, QString*)
{
    // The shared list is asked which cell it is open for, so a list open for another cell stays
    // open.
    if (PLComboPopUp* shared = defaultPopUp(); shared && shared->isOpen() && shared->cell() == this)
        shared->closePopup();
    updateItemsIfNeeded();
    QVariant value;
    bool accepted = false;
    if (m_usesDataSource) {
        if (!m_dataSource) {
            logNoDataSource();
        } else {
            const int64_t count = numberOfItems();
            for (int64_t i = 0; i < count && !accepted; ++i) {
                // A data source's items must match exactly, while the cell's own items below match
                // regardless of case.
                if (stringValueAtIndex(i) == text) {
                    value = m_dataSource->comboBoxCellObjectValueForItemAtIndex(this, i);
                    accepted = true;
                }
            }
        }
    } else if (m_isLookupCombo || m_acceptsOnlyListEntries) {
        for (qsizetype i = 0; i < m_popUpList.size() && !accepted; ++i) {
            if (textForValue(m_popUpList.at(i)).compare(text, Qt::CaseInsensitive) == 0) {
                // For the items "Night" and "Standard" the text "standard" gives 1 in lookup mode
                // and the item "Standard" in list-entries mode.
                value = m_isLookupCombo ? QVariant(qlonglong(i)) : m_popUpList.at(i);
                accepted = true;
            }
        }
    } else {
        value = text;
        accepted = true;
    }
    // A refused text leaves the caller's object untouched.
    if (accepted && newObject)
        *newObject = value;
    return accepted;
}

// The edit

void PLComboBoxGridCell::topLeftChanged()
{
    // m_popup is not reset here; that happens in popUpDidClose, once the list reports that it has
    // closed.
    if (m_popup)
        m_popup->closePopup();
}

bool PLComboBoxGridCell::textViewDoCommandBySelector(const QString& command)
{
    if (command != PLCellCommand::MoveDown)
        return false;
    performClickWithFrame(lastFrame(), controlView());
    return true;
}

void PLComboBoxGridCell::textDidChange()
{
    if (!m_completes || m_isMulti)
        return;
    PLCellFieldEditor* fieldEditor = editor();
    const QString text = fieldEditor ? fieldEditor->string() : QString();
    const qsizetype length = text.size();
    // The previous selection must have been recorded by textViewDidChangeSelection before this
    // runs, as the test below compares the caret with it.
    const qsizetype caret = fieldEditor ? fieldEditor->selectedRange().location : 0;
    // Only a character added at the end completes: after a deletion the old selection reaches the end.
    if (fieldEditor && length > 0 && caret == length && m_prevSelectedRange.location < length) {
        const QString completed = completedString(text).value_or(text);
        if (completed != text) {
            fieldEditor->setString(completed);
            // Typing "St" gives "Standard" with the range (2, 6) selected, so the next key
            // replaces the added part. Deleting that part leaves a length of 2 and a previous
            // location of 2, so it is not added again.
            fieldEditor->setSelectedRange({ length, completed.size() - length });
        }
    }
    if (!m_popup)
        schedulePopUp(kTypingPopUpDelay);
}

void PLComboBoxGridCell::replaceEditorText(const QString& text)
{
    if (PLCellFieldEditor* fieldEditor = editor())
        fieldEditor->setString(text);
}

// The pop-up

void PLComboBoxGridCell::didClickWithinButton()
{
    PLComboPopUp* shared = defaultPopUp();
    // Already open for this cell: there is one list at a time.
    if (!isEnabled() || !controlView() || !shared || m_popup)
        return;
    // The items are refreshed before the list opens, so that it does not show a stale list.
    updateItemsIfNeeded();
    postPopUpNotification(PLComboBoxWillPopUp);
    takeFocusedCellFrame();
    // Called for its side effect: it stores the text rectangle the list is anchored to.
    textRectForCellRect(lastFrame());
    // Set before the list opens, so that selection changes made during the opening already reach
    // the list.
    m_popup = shared;
    shared->popUpForComboBoxCell(this);
}

void PLComboBoxGridCell::popUpDidClose()
{
    if (!m_popup)
        return;
    // Reset before the notification, so that observers find the list closed and a repeated call
    // posts nothing.
    m_popup = nullptr;
    postPopUpNotification(PLComboBoxWillDismiss);
}

bool PLComboBoxGridCell::isWantedEvent(const QPointF& documentPoint) const
{
    return m_textCellRect.contains(documentPoint);
}

void PLComboBoxGridCell::selectionDidChange()
{
    if (!m_isLookupCombo)
        return;
    if (isEditingNow()) {
        // With nothing selected the typed text stays in the editor.
        if (m_selectedItem != -1)
            replaceEditorText(textForValue(objectValueOfSelectedItem()));
    } else if (PLGridCellControlView* view = controlView()) {
        view->displayCellInFrame(this, lastFrame());
    }
}

void PLComboBoxGridCell::validateSelection()
{
    if (!isEditingNow()) {
        if (PLGridCellControlView* view = controlView())
            view->displayCellInFrame(this, lastFrame());
        return;
    }
    PLCellFieldEditor* fieldEditor = editor();
    // Without a selected item the typed text stays, and it is still selected as a whole below.
    if (m_selectedItem != -1)
        fieldEditor->setString(stringValueAtIndex(m_selectedItem));
    // The length is read after the text was replaced, so the range covers the new text.
    const PLTextRange all { 0, fieldEditor->string().size() };
    fieldEditor->setSelectedRange(all);
    fieldEditor->scrollRangeToVisible(all);
}
