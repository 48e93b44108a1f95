#pragma once

#include "controls/ui/PLPopover.h"

#include <QPointer>
#include <QRectF>

#include <cstdint>

class PLTask;
class PLTaskComboBox;
class QLabel;
class QPushButton;

/// The one popover that picks the start task (kind 0) or the finish task (any other kind) of a hammock task
/// in a combo box that finds tasks by ID or by name. A text that names no candidate clears the task; a
/// text naming a task that cannot bound the hammock (itself, a blank row, the project summary task, a
/// summary containing it) is refused at the field. A change is one undo step that recalculates.
class PLSelectTaskPopoverController : public PLPopoverDelegate
{
public:
    static PLSelectTaskPopoverController* sharedController();

    /// Opens the popover for the task; false when an open popover kept its editing.
    bool editTaskLink(int32_t kind, PLTask* task, const QRectF& rect, QWidget* view);
    void initTaskListForTask(PLTask* task);
    void showRelativeToRect(const QRectF& rect, QWidget* view);

    /// The check of a text: refused (with the message at the control) when it names a task that cannot
    /// bound the hammock; every other text passes.
    bool isValidValue(const QString& value, QWidget* control);
    bool areEntriesValid();
    /// Writes the task the field names (or none) as the hammock's bound.
    void onTaskChanged();
    void onBtnDoneClicked();

    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;

    PLNonVibrantPopover* popover() const { return m_popover; }
    bool popoverVisible() const { return false; }
    int32_t linkType() const { return m_linkType; }
    PLTask* currentTask() const { return m_currentTask; }
    QWidget* currentView() const { return m_currentView; }
    PLTaskComboBox* taskField() const { return m_cbTask; }
    QPushButton* doneButton() const { return m_btnDone; }
    QLabel* taskLabel() const { return m_lblTask; }

private:
    PLSelectTaskPopoverController();

    QWidget* m_view;
    QLabel* m_lblTitle;
    QLabel* m_lblTask;
    PLTaskComboBox* m_cbTask;
    QPushButton* m_btnDone;
    PLNonVibrantPopover* m_popover;
    int32_t m_linkType = 0;
    PLTask* m_currentTask = nullptr;
    QPointer<QWidget> m_currentView;
    bool m_refreshing = false;
};
