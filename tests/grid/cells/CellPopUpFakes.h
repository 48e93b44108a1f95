#pragma once

#include "controls/PLCalendarPopUp.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "grid/cells/PLGridCellControlView.h"

#include <QList>
#include <QString>

// Plain stand-ins for what the combo-box and date cells talk to: the field editor, the grid and the shared
// pop-ups.

/// A field editor holding a text and a selection.
class PlainCellEditor : public PLCellFieldEditor
{
public:
    QString string() const override { return text; }
    void setString(const QString& value) override
    {
        text = value;
        selection = { std::min(selection.location, text.size()), 0 };
    }
    PLTextRange selectedRange() const override { return selection; }
    void setSelectedRange(PLTextRange range) override { selection = range; }
    void setTextColor(const QColor& color) override { textColor = color; }

    /// What the user sees as the selected characters.
    QString selectedText() const { return text.mid(selection.location, selection.length); }

    QString text;
    PLTextRange selection;
    QColor textColor = Qt::red;
};

/// A grid with one focused cell and, while `editing`, the editor above.
class FakeCellControlView : public PLGridCellControlView
{
public:
    PLCellFieldEditor* currentFieldEditor() const override
    {
        return editing ? const_cast<PlainCellEditor*>(&editor) : nullptr;
    }
    QRectF focusedCellRect() const override { return focused; }
    void editCurrentCellAndPopupWithEvent(QEvent*) override { ++editAndPopUpRequests; }
    void showEditorForCell(PLTextGridCell*, const QRectF&) override
    {
        ++showEditorCalls;
        events.append(QStringLiteral("showEditor"));
    }
    void displayCellInFrame(PLTextGridCell*, const QRectF&) override { ++displays; }
    void beep() override { ++beeps; }

    PlainCellEditor editor;
    bool editing = false;
    QRectF focused { 100, 40, 120, 18 };
    int editAndPopUpRequests = 0;
    int showEditorCalls = 0;
    int displays = 0;
    int beeps = 0;
    QStringList events;
};

/// The shared list, open for one cell at a time; it remembers what the cells asked.
class FakeComboPopUp : public PLComboPopUp
{
public:
    PLComboBoxGridCell* cell() const override { return m_cell; }
    bool isOpen() const override { return m_cell != nullptr; }
    void popUpForComboBoxCell(PLComboBoxGridCell* cell) override
    {
        ++openings;
        m_cell = cell;
        cell->selectCompleted();
    }
    void closePopup() override { close(false); }
    void cellWillBeDestroyed(PLComboBoxGridCell* cell) override
    {
        if (m_cell == cell)
            m_cell = nullptr;
    }
    void reloadData() override { ++reloads; }
    void noteNumberOfItemsChanged() override { ++reloads; }
    void selectItemAtIndex(int64_t index) override { selected = index; }
    void deselectItemAtIndex(int64_t) override { selected = -1; }
    void deselectAll() override { selected = -1; }
    void scrollItemAtIndexToTop(int64_t) override { }
    void scrollItemAtIndexToVisible(int64_t) override { }

    /// Closes as the window does: the editor first when asked, then the cell hears of it.
    void close(bool showEdit)
    {
        PLComboBoxGridCell* cell = m_cell;
        m_cell = nullptr;
        if (!cell)
            return;
        if (showEdit)
            cell->showEditor();
        cell->popUpDidClose();
    }

    int openings = 0;
    int reloads = 0;
    int64_t selected = -1;

private:
    PLComboBoxGridCell* m_cell = nullptr;
};

/// Installs a fake as the combo cells' shared list for the life of a test.
class ComboPopUpScope
{
public:
    ComboPopUpScope()
    {
        PLComboBoxGridCell::setDefaultPopUpProvider([this]() -> PLComboPopUp* { return &popUp; });
    }
    ~ComboPopUpScope() { PLComboBoxGridCell::setDefaultPopUpProvider({}); }
    FakeComboPopUp popUp;
};
