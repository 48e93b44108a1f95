/*
 * Provides the surroundings a cell's pop-up needs: a focused editor, coordinate mapping and a
 * second window to click. The pop-up code calls the control view's methods, which here only count
 * or log the call, and tests read those counters and the event list afterwards.
 */
#pragma once

#include "controls/ui/PLTextView.h"
#include "grid/cells/PLGridCellControlView.h"
#include "grid/cells/ui/PLGridCellPopUps.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

/// A window standing in for a grid: one cell at `cellRect` (document = widget coordinates) with the field
/// editor over its text, and beside it another window with a button that must not see the clicks that close
/// a pop-up.
class PopUpHostView : public QWidget, public PLGridCellControlView
{
public:
    explicit PopUpHostView(const QPoint& position = QPoint(100, 100))
        : editorView(new PLTextView(this))
        , editor(editorView)
    {
        // The host is 400 wide, so the other window starts 50 pixels to its right and is never
        // covered by it.
        other.setGeometry(position.x() + 450, position.y(), 120, 40);
        QObject::connect(&other, &QPushButton::clicked, [this] { ++otherClicks; });
        other.show();
        exposed = QTest::qWaitForWindowExposed(&other, TestWaitBoundMs);
        setGeometry(QRect(position, QSize(400, 200)));
        // Gives the editor (42, 62) with a size of 143 by 17, leaving the cell's right end
        // uncovered.
        editorView->setGeometry(cellRect.adjusted(2, 2, -15, -1).toRect());
        show();
        activateWindow();
        // The result is kept, not asserted, since a constructor cannot use ASSERT; tests that need
        // the focus check it first.
        active = QTest::qWaitForWindowActive(this, TestWaitBoundMs);
        editorView->setFocus(Qt::OtherFocusReason);
        PLRegisterGridCellPopUps();
    }

    PLCellFieldEditor* currentFieldEditor() const override
    {
        // Tests clear `editing` to act as a grid whose editor is gone.
        return editing ? const_cast<PLTextViewCellEditor*>(&editor) : nullptr;
    }
    QRectF focusedCellRect() const override { return cellRect; }
    void editCurrentCellAndPopupWithEvent(QEvent*) override { ++editAndPopUpRequests; }
    void showEditorForCell(PLTextGridCell*, const QRectF&) override { events.append(QStringLiteral("showEditor")); }
    void displayCellInFrame(PLTextGridCell*, const QRectF&) override { ++displays; }
    void beep() override { ++beeps; }
    const void* notificationSender() const override { return static_cast<const QWidget*>(this); }
    QPointF mapDocumentPointToGlobal(const QPointF& point) const override { return mapToGlobal(point); }
    QPointF mapGlobalToDocumentPoint(const QPointF& point) const override { return mapFromGlobal(point); }

    /// The editor's text and selected characters.
    QString text() const { return editorView->toPlainText(); }
    QString selectedText() const { return editorView->textCursor().selectedText(); }
    void setText(const QString& text, PLTextRange selection)
    {
        editor.setString(text);
        editor.setSelectedRange(selection);
    }

    QRectF cellRect { 40, 60, 160, 20 };
    // Must stay ahead of `editor`, which is constructed from it. The widget belongs to its parent,
    // the host.
    PLTextView* editorView;
    PLTextViewCellEditor editor;
    QPushButton other { QStringLiteral("Other") };
    bool active = false;
    bool exposed = false;
    bool editing = true;
    int editAndPopUpRequests = 0;
    int displays = 0;
    int beeps = 0;
    int otherClicks = 0;
    QStringList events;
};
