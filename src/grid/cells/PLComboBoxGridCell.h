#pragma once

#include "grid/cells/PLPopUpButtonGridCell.h"

#include <QSizeF>
#include <QVariantList>

#include <functional>
#include <optional>

class PLComboBoxGridCell;
class QEvent;

/// Posted by the combo-box cells with the grid as object: the list is about to open, has closed, and its
/// selected item changed. Nothing in the program observes them.
inline const QString PLComboBoxWillPopUp = QStringLiteral("PLComboBoxWillPopUp");
inline const QString PLComboBoxWillDismiss = QStringLiteral("PLComboBoxWillDismiss");
inline const QString PLComboBoxSelectionDidChange = QStringLiteral("PLComboBoxSelectionDidChange");

/// Where a combo-box cell in data-source mode takes its items from. The grid answers with no items.
class PLComboBoxGridCellDataSource
{
public:
    virtual ~PLComboBoxGridCellDataSource() = default;
    virtual int64_t numberOfItemsInComboBoxCell(PLComboBoxGridCell* cell) = 0;
    virtual QVariant comboBoxCellObjectValueForItemAtIndex(PLComboBoxGridCell* cell, int64_t index) = 0;
    /// The index of the item with the text, `PLNotFound` when none; nothing when the source does not answer.
    virtual std::optional<uint64_t> comboBoxCellIndexOfItemWithStringValue(PLComboBoxGridCell*, const QString&)
    {
        return std::nullopt;
    }
    /// The completion of a typed text; nothing when the source does not answer.
    virtual std::optional<QString> comboBoxCellCompletedString(PLComboBoxGridCell*, const QString&)
    {
        return std::nullopt;
    }
};

/// The pop-up list of the combo-box cells as a cell sees it: one shared window, open for one cell at a time.
/// It never blocks: opening returns at once, and the cell hears `popUpDidClose` when the list has closed.
class PLComboPopUp
{
public:
    virtual ~PLComboPopUp() = default;
    /// The cell the list is open for; null while closed.
    virtual PLComboBoxGridCell* cell() const = 0;
    virtual bool isOpen() const = 0;
    /// Opens the list below the cell (a list open for another cell closes first, without its editor).
    virtual void popUpForComboBoxCell(PLComboBoxGridCell* cell) = 0;
    /// Closes the list without bringing the editor back.
    virtual void closePopup() = 0;
    /// Forgets a cell that goes away while the list is open for it (closes without calling it).
    virtual void cellWillBeDestroyed(PLComboBoxGridCell* cell) = 0;
    virtual void reloadData() = 0;
    virtual void noteNumberOfItemsChanged() = 0;
    virtual void selectItemAtIndex(int64_t index) = 0;
    virtual void deselectItemAtIndex(int64_t index) = 0;
    virtual void deselectAll() = 0;
    virtual void scrollItemAtIndexToTop(int64_t index) = 0;
    virtual void scrollItemAtIndexToVisible(int64_t index) = 0;
};

/// The cell of a column whose value is picked from a list. Besides the text cell's drawing and edit it has a
/// button with a down arrow at the right edge of the focused cell, an item list (its own, or a data
/// source's), completion of typed text against the items, three acceptance modes (free text, list entries
/// only, lookup by index) and the shared pop-up list.
class PLComboBoxGridCell : public PLPopUpButtonGridCell
{
public:
    PLComboBoxGridCell();
    ~PLComboBoxGridCell() override;

    QString className() const override { return QStringLiteral("PLComboBoxGridCell"); }
    bool clipsEditor() const override { return true; }

    /// The shared pop-up list; null until the interface registers its maker.
    static PLComboPopUp* defaultPopUp();
    static void setDefaultPopUpProvider(std::function<PLComboPopUp*()> provider);
    /// The delay of the list's opening while typing, in milliseconds.
    static constexpr int kTypingPopUpDelay = 100;

    /// Remembers the text rectangle it answers.
    QRectF textRectForCellRect(const QRectF& cellRect) const override;
    /// The text rectangle last computed by `textRectForCellRect`; it anchors the pop-up.
    const QRectF& textCellRect() const { return m_textCellRect; }

    // Value.
    void setObjectValue(const QVariant& value) override;
    QVariant objectValue() const override;
    QString stringValue() const override;

    // Settings.
    QSizeF intercellSpacing() const { return m_intercellSpacing; }
    void setIntercellSpacing(const QSizeF& spacing) { m_intercellSpacing = spacing; }
    double itemHeight() const { return m_itemHeight; }
    /// Heights of 14 points or less are ignored.
    void setItemHeight(double height);
    int64_t numberOfVisibleItems() const { return m_visibleItems; }
    /// Counts of 10 or less are ignored: the count only grows above 10.
    void setNumberOfVisibleItems(int64_t count);
    bool hasVerticalScroller() const { return m_hasVerticalScroller; }
    void setHasVerticalScroller(bool has) { m_hasVerticalScroller = has; }
    bool usesDataSource() const { return m_usesDataSource; }
    void setUsesDataSource(bool uses) { m_usesDataSource = uses; }
    PLComboBoxGridCellDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(PLComboBoxGridCellDataSource* source) { m_dataSource = source; }
    bool completes() const { return m_completes; }
    void setCompletes(bool completes) { m_completes = completes; }
    bool isLookupCombo() const { return m_isLookupCombo; }
    void setIsLookupCombo(bool lookup) { m_isLookupCombo = lookup; }
    bool acceptsOnlyListEntries() const { return m_acceptsOnlyListEntries; }
    void setAcceptsOnlyListEntries(bool only) { m_acceptsOnlyListEntries = only; }
    bool isMulti() const { return m_isMulti; }

    // Items.
    void addItemWithObjectValue(const QVariant& object);
    void addItemsWithObjectValues(const QVariantList& objects);
    void insertItemWithObjectValue(const QVariant& object, int64_t index);
    void removeItemWithObjectValue(const QVariant& object);
    void removeItemAtIndex(int64_t index);
    void removeAllItems();
    const QVariantList& objectValues() const { return m_popUpList; }
    /// The item; invalid for an index outside the list.
    QVariant itemObjectValueAtIndex(int64_t index) const;
    /// `PLNotFound` when no item equals the object.
    uint64_t indexOfItemWithObjectValue(const QVariant& object) const;
    int64_t numberOfItems() const;
    void reloadData();
    void noteNumberOfItemsChanged();
    /// The text of an item; null for none.
    QString stringValueAtIndex(int64_t index) const;
    QVariant objectValueAtIndex(int64_t index) const;
    /// The text of an item object.
    static QString descriptionOfItem(const QVariant& object) { return textForValue(object); }

    // Selection.
    int64_t indexOfSelectedItem() const { return m_selectedItem; }
    QVariant objectValueOfSelectedItem() const;
    void selectItemAtIndex(int64_t index);
    void deselectItemAtIndex(int64_t index);
    void selectItemWithObjectValue(const QVariant& object);
    void deselectAll();
    void scrollItemAtIndexToTop(int64_t index);
    void scrollItemAtIndexToVisible(int64_t index);
    /// Sets the selected item and nothing else (the pop-up's own selection changes).
    void setSelectedItem(int64_t index) { m_selectedItem = index; }

    // Completion and acceptance.
    /// The completion of a typed text against the items; may select the completed item.
    virtual std::optional<QString> completedString(const std::optional<QString>& text);
    /// Selects the item the current text (the editor's while editing) completes to (the pop-up, as it opens).
    void selectCompleted();
    /// Whether the editor's text may end the edit, and the value it gives. Closes an open list first.
    virtual bool isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription);

    // The edit (the grid forwards its editor's delegate questions).
    /// The grid's view scrolled: the list closes.
    void topLeftChanged() override;
    /// A command of the editor the base did not handle; answers whether the cell handled it.
    bool textViewDoCommandBySelector(const QString& command);
    void textViewDidChangeSelection(PLTextRange oldSelectedRange) { m_prevSelectedRange = oldSelectedRange; }
    /// Completion while typing, and the list's delayed opening.
    virtual void textDidChange();

    // The pop-up.
    /// The list open for this cell; null while closed.
    PLComboPopUp* popup() const { return m_popup; }
    /// Whether a press at a document point of the control view's window goes to the editor: it lies in the
    /// text rectangle of the cell.
    bool isWantedEvent(const QPointF& documentPoint) const;
    /// The highlighted item moved in the list: a lookup cell shows it in the editor.
    virtual void selectionDidChange();
    /// The list's item is taken: the editor shows it, all selected.
    virtual void validateSelection();
    /// The list has closed.
    void popUpDidClose();

protected:
    /// A new cell with the receiver's list and settings (the grid edits a copy of the column's cell).
    std::unique_ptr<PLTextGridCell> newCell() const override;
    void copyComboSettingsFrom(const PLComboBoxGridCell& source);
    void setIsMulti(bool multi) { m_isMulti = multi; }
    void replaceEditorText(const QString& text);
    void logNoDataSource() const;
    /// The selection of the editor before the last change of its text.
    PLTextRange prevSelectedRange() const { return m_prevSelectedRange; }
    /// Brings a list that depends on the document up to date before it is read; lists of their own rebuild
    /// here rather than on every notification.
    virtual void updateItemsIfNeeded() { }

    // PLPopUpButtonGridCell
    bool hasOpenPopUp() const override { return m_popup != nullptr; }
    void closeOpenPopUp() override { m_popup->closePopup(); }
    void didClickWithinButton() override;

private:
    QVariantList m_popUpList;
    bool m_hasVerticalScroller = true;
    bool m_usesDataSource = false;
    bool m_completes = false;
    bool m_isLookupCombo = false;
    bool m_acceptsOnlyListEntries = false;
    bool m_useCaseInsensitiveSearch = true;
    bool m_isMulti = false;
    mutable QRectF m_textCellRect;
    QSizeF m_intercellSpacing { 3.0, 2.0 };
    double m_itemHeight = 16.0;
    int64_t m_visibleItems = 10;
    int64_t m_selectedItem = -1;
    PLTextRange m_prevSelectedRange;
    PLComboBoxGridCellDataSource* m_dataSource = nullptr;
    PLComboPopUp* m_popup = nullptr;
    QString m_lookupText;
    bool m_hasLookupText = false;
};
