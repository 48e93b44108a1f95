#pragma once

#include "controls/ui/PLSheet.h"

#include <QList>
#include <QString>

class PLAssignment;
class PLProject;
class PLResource;
class PLTask;
class QComboBox;
class QLabel;
class QPushButton;

/// The replace-resource sheet: puts another resource in place of one of the resources assigned to a task.
/// The first box lists the task's assigned resources, the second the project's other resources of the same
/// type and budget flag that the task does not use; names are matched without regard to case. OK replaces
/// the resource of the task's assignment through the project (its own undo record).
class PLReplaceResourceAssignmentSheetController : public PLSheet
{
public:
    /// Opens the sheet over the window for the task, starting from the assignment's resource (the task's
    /// first assignment's without one); nothing without a project, a task or a window.
    static PLReplaceResourceAssignmentSheetController* runModalSheetWithProject(
        PLProject* project, PLTask* task, PLAssignment* assignment, QWidget* onWindow);

    PLReplaceResourceAssignmentSheetController(PLProject* project, PLTask* task, QWidget* onWindow);
    ~PLReplaceResourceAssignmentSheetController() override;

    /// Fills the list of the task's resources and the candidates for the assignment's resource (the first
    /// assignment's without one); true when there is a candidate.
    bool initData(PLAssignment* assignment);
    void initGui(PLAssignment* assignment);
    /// Without a candidate: the beep and the message at the replacement box; otherwise the message closes.
    void checkAvailability();
    /// The candidates: the project's resources by name that the task does not use, of the type and budget
    /// flag of the resource.
    void updateResourceList(const PLResource* resource);

    /// The item of the respective list whose name is the box's text (ignoring case); null when none is.
    PLResource* resourceToReplace() const;
    PLResource* resourceForReplacement() const;
    const QList<PLResource*>& resourcesToReplace() const { return m_resourcesToReplace; }
    const QList<PLResource*>& resourcesForReplace() const { return m_resourcesForReplace; }

    void onResourceToReplaceChanged();
    void onResourceForReplaceChanged();
    void onBtnOKClicked();
    void cancelSheet() override;
    /// A text that names no item of the box's list is refused with "ValueNotEmpty".
    bool textShouldEndEditing(QComboBox* box, const QString& text);
    /// Replaces the resource of the task's assignment of the resource to replace; answers whether it did.
    bool applyReplacement();

    QComboBox* replaceBox() const { return m_cbReplaceResource; }
    QComboBox* newResourceBox() const { return m_cbNewResource; }
    QPushButton* okButton() const { return m_btnOK; }
    QPushButton* cancelButton() const { return m_btnCancel; }

    /// The first resource of the list whose name equals the text ignoring case; -1 for none.
    static int indexOfItemWithStringValue(const QList<PLResource*>& list, const QString& text);
    /// The name of the first resource whose name begins with the text ignoring case; the text otherwise.
    static QString completedString(const QList<PLResource*>& list, const QString& text);

private:
    void buildControls();
    void reloadBox(QComboBox* box, const QList<PLResource*>& list);
    void updateOkButton();

    PLProject* m_project;
    PLTask* m_task;
    QList<PLResource*> m_resourcesToReplace;
    QList<PLResource*> m_resourcesForReplace;
    QComboBox* m_cbReplaceResource = nullptr;
    QComboBox* m_cbNewResource = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
