#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class PLKanbanColumn;
class PLStepper;
class QLabel;
class QLineEdit;
class QPushButton;

/// The popover that edits one Kanban column at its header: the title, the percent complete (in percent,
/// 50 for 50 %, in a field and a stepper; custom columns only) and, for a custom column, its removal. One
/// instance serves the application; it holds a column only while it is shown, and follows the column's
/// changes (an undo, say) while it does.
class PLKanbanHeaderPropsPopoverController : public QWidget, public PLPopoverDelegate
{
public:
    PLKanbanHeaderPropsPopoverController();
    ~PLKanbanHeaderPropsPopoverController() override;

    static PLKanbanHeaderPropsPopoverController* sharedController();
    /// Shows the shared popover for the column below the rectangle of the view.
    static void showForColumn(const std::shared_ptr<PLKanbanColumn>& column, const QRectF& rect, QWidget* view);

    const std::shared_ptr<PLKanbanColumn>& currentColumn() const { return m_currentColumn; }
    void setCurrentColumn(const std::shared_ptr<PLKanbanColumn>& column);
    PLNonVibrantPopover* popover() const { return m_popover; }

    QLineEdit* titleField() const { return m_edtTitle; }
    QLineEdit* percentCompleteField() const { return m_edtPercentComplete; }
    PLStepper* percentCompleteStepper() const { return m_stPercentComplete; }
    QPushButton* deleteButton() const { return m_btnDelete; }
    QPushButton* doneButton() const { return m_btnDone; }

    // The controls' actions.
    void onEditTitleDidChange();
    void onEditPercentCompleteDidChange();
    void onStepperPercentCompleteDidChange();
    void onBtnDeleteClicked();
    void onBtnDoneClicked();

    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;
    /// Escape: the typed title and percentage are dropped.
    void popoverWillCancel(PLPopover* popover) override;

private:
    void columnDidChange();
    /// Applies what the user typed and lets the fields go; false when a field refuses its text.
    bool endEditing();

    PLNonVibrantPopover* m_popover = nullptr;
    bool m_titleChanged = false;
    bool m_percentCompleteChanged = false;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblPercentComplete = nullptr;
    QLineEdit* m_edtTitle = nullptr;
    QLineEdit* m_edtPercentComplete = nullptr;
    PLStepper* m_stPercentComplete = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QPushButton* m_btnDone = nullptr;
    std::shared_ptr<PLKanbanColumn> m_currentColumn;
    PLObserverToken m_columnObserver;
    /// The fields are being filled from the column: their change signals are not the user's typing.
    bool m_updatingFields = false;
};
