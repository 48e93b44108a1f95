#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QPointer>
#include <QRectF>

#include <memory>

class PLColumnDescription;
class PLDocumentInterface;
class PLGridView;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

/// The one popover of the process that edits a column's presentation: its own title, the alignments of
/// its title and of its values, and its width, with a reset to the column's standard values. Every change
/// is applied at once as one undoable step of the document and announced with `PLColumnsDidChange`, which
/// the grids showing the column follow; the form follows the same notification (an undo elsewhere).
///
/// Opened from a sheet's column header it is transient (a press in a grid's cells, header or strip closes
/// it); opened beside a row of the column list it stays until it is closed. Alignments are kept as the
/// stored numbers (0 left, 1 right, 2 centred, 3 justified); the segments stand left, centred, justified,
/// right.
class PLColumnPropsController : public PLPopoverDelegate
{
public:
    static PLColumnPropsController* sharedController();
    /// Closes the popover when it was opened for a grid's column (the grids call it on every press).
    static void closeTransientPopover();

    /// Shows the popover under the header of a grid's column.
    void showAsPopoverForColumnAtIndex(uint64_t column, PLGridView* gridView);
    /// Shows the popover beside a row of a list of columns (application-defined: it stays open).
    void showAsPopoverForLibrary(QWidget* view, const QRectF& rowRect,
        const std::shared_ptr<PLColumnDescription>& column, PLDocumentInterface* document);
    void hidePopover();
    bool popoverVisible() const;

    const std::shared_ptr<PLColumnDescription>& columnDescription() const { return m_column; }
    /// Takes the column and fills the form (an empty, disabled form without one).
    void setColumnDescription(const std::shared_ptr<PLColumnDescription>& column);

    // The form's actions (public for tests).
    /// Writes the typed title when it was typed and differs from the column's own title.
    void onEdtTitleChanged();
    void onScTitleAlignmentChanged(int alignment);
    void onScValueAlignmentChanged(int alignment);
    void onWidthChanged(int width);
    void onResetClicked();
    void onBtnDoneClicked();

    QWidget* view() const { return m_view; }
    QLineEdit* titleField() const { return m_edtTitle; }
    QButtonGroup* titleAlignmentControl() const { return m_scTitleAlignment; }
    QButtonGroup* valueAlignmentControl() const { return m_scValueAlignment; }
    QSpinBox* widthField() const { return m_edtWidth; }
    QPushButton* resetButton() const { return m_btnReset; }
    QLabel* headingLabel() const { return m_lblTitle; }
    PLPopover* popover() const { return m_popover; }

    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;

private:
    PLColumnPropsController();
    void change(const QString& key, const QVariant& value);
    void observe();
    void stopObserving();

    QWidget* m_view;
    QLabel* m_lblTitle;
    QLabel* m_lblColumnName;
    QLabel* m_lblDescription;
    QLineEdit* m_edtTitle;
    QButtonGroup* m_scTitleAlignment;
    QButtonGroup* m_scValueAlignment;
    QSpinBox* m_edtWidth;
    QPushButton* m_btnReset;
    QPushButton* m_btnDone;
    PLPopover* m_popover;
    std::shared_ptr<PLColumnDescription> m_column;
    QPointer<PLGridView> m_gridView;
    QPointer<QWidget> m_currentView;
    PLDocumentInterface* m_document = nullptr;
    uint64_t m_columnIndex = UINT64_MAX;
    bool m_titleChanged = false;
    bool m_filling = false;
    PLObserverToken m_observer;
};
