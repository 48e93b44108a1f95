#pragma once

#include "controls/ui/PLPopover.h"
#include "inspectors/PLTaskSearch.h"
#include "platform/PLNotificationCenter.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

class PLInspectorStepper;
class PLLink;
class PLTask;
class QAbstractListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The one link popover of the application: it creates a predecessor or successor link of a task, or edits
/// an existing link: the other task (found by ID, by "(ID) name" or by a part of the name), the type (the
/// items the project's link rules forbid are disabled) and the lag as text and stepper. Every change goes
/// through the link's own setters; a new link is added to the project once its other task is chosen. It
/// closes when its link is removed elsewhere and before a scheduling question shows; a field holding an
/// invalid text keeps it open.
class PLLinkPropsViewController : public PLPopoverDelegate
{
public:
    static PLLinkPropsViewController* sharedController();

    void newPredecessorForTask(PLTask* task, const QRectF& rect, QWidget* view);
    void newSuccessorForTask(PLTask* task, const QRectF& rect, QWidget* view);
    /// False when an open popover kept its editing because a field holds an invalid text.
    bool editLink(const std::shared_ptr<PLLink>& link, PLTask* task, const QRectF& rect, QWidget* view);

    // The steps of opening and the controls' actions.
    void initTaskListForTask(PLTask* task);
    void showRelativeToRect(const QRectF& rect, QWidget* view);
    /// The search of the task field for its present text.
    void searchTasks(const QString& text);
    void onTaskChanged();
    void onLinkTypeChanged();
    void onLinkLagChanged();
    void onStepperLinkLagClicked();
    void onBtnDoneClicked();
    bool isValidValue(const QVariant& value, QWidget* control);
    bool areEntriesValid();

    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;

    PLNonVibrantPopover* popover() const { return m_popover; }
    const std::shared_ptr<PLLink>& currentLink() const { return m_currentLink; }
    PLTask* currentTask() const { return m_currentTask; }
    int32_t editType() const { return m_editType; }
    bool isNew() const { return m_isNew; }
    /// The tasks the field offers for its text.
    const QList<PLTask*>& tasks() const { return m_tasks; }
    const PLTaskSearch& search() const { return m_search; }
    QComboBox* taskField() const { return m_cbTask; }
    QComboBox* typePopup() const { return m_pbLinkType; }
    QLineEdit* lagField() const { return m_edtLinkLag; }
    PLInspectorStepper* lagStepper() const { return m_stLinkLag; }
    QPushButton* doneButton() const { return m_btnDone; }
    QWidget* view() const { return m_view; }

private:
    PLLinkPropsViewController();
    /// Ends editing in the popover when it is shown; false when a field refuses.
    bool beginOpening(QWidget* view);
    void refreshControls();
    void observeLink();
    void stopObserving();
    void onLinkChanged();
    QString taskKey() const;
    PLTask* taskForText(const QString& text) const;
    bool validateAndWrite(const QVariant& value, const QString& key, QWidget* control);
    void showError(QWidget* control, const QString& message);
    /// Closes whatever the fields hold (the link went away, a question must show).
    void forceClose();

    QWidget* m_view;
    QLabel* m_lblTitle;
    QLabel* m_lblTask;
    QLabel* m_lblLinkType;
    QLabel* m_lblLinkLag;
    QComboBox* m_cbTask;
    QAbstractListModel* m_taskModel;
    QComboBox* m_pbLinkType;
    QLineEdit* m_edtLinkLag;
    PLInspectorStepper* m_stLinkLag;
    QPushButton* m_btnDone;
    QPushButton* m_btnCancel;
    PLNonVibrantPopover* m_popover;

    int32_t m_editType = 0;
    bool m_isNew = false;
    bool m_refreshing = false;
    bool m_forceClosing = false;
    PLTaskSearch m_search;
    QList<PLTask*> m_tasks;
    QPointer<QWidget> m_currentView;
    std::shared_ptr<PLLink> m_currentLink;
    PLTask* m_currentTask = nullptr;
    std::vector<PLObserverToken> m_observers;
};
