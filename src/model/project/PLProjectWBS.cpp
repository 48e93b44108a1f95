#include "model/entries/PLModelNotifications.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"

#include <QHash>

// The WBS code mask of the project with its undo, and the look-ups and formatters that the task texts use.

struct PLProject::WbsMaskUndoRecord
{
    std::shared_ptr<PLWBSMask> mask;
    /// Task GUID -> level string; a null string for a task without one.
    QHash<QString, QString> levelStrings;
};

PLProject::WbsMaskUndoRecord PLProject::wbsMaskUndoRecord() const
{
    WbsMaskUndoRecord record;
    record.mask = m_wbsMask->copy();
    for (const auto& task : m_tasks)
        record.levelStrings.insert(task->guid(), task->wbsLevelString());
    return record;
}

void PLProject::setWbsMask(const PLWBSMask& mask, bool notify, bool registerUndo)
{
    if (registerUndo && m_document) {
        const WbsMaskUndoRecord record = wbsMaskUndoRecord();
        registerInverse([record](PLProject& project) { project.setWbsMaskForUndo(record); },
            QStringLiteral("PLUndoActionProjectWbsMaskChange"));
    }
    m_wbsMask->updateValues(mask);
    m_wbsMask->setProject(this);
    if (const auto projectTask = this->projectTask())
        projectTask->rebuildWbsCodes();
    if (notify)
        postNotification(PLProjectInfoDidChange);
}

void PLProject::setWbsMaskForUndo(const WbsMaskUndoRecord& record)
{
    const WbsMaskUndoRecord present = wbsMaskUndoRecord();
    registerInverse([present](PLProject& project) { project.setWbsMaskForUndo(present); });
    m_wbsMask->updateValues(*record.mask);
    m_wbsMask->setProject(this);
    for (auto it = record.levelStrings.begin(); it != record.levelStrings.end(); ++it) {
        if (const auto task = taskWithGuid(it.key()))
            task->setWbsLevelString(it.value());
    }
    if (const auto projectTask = this->projectTask())
        projectTask->rebuildWbsCodes();
    postNotification(PLProjectInfoDidChange);
}

bool PLProject::isValidWBSCode(const QString& code, const PLTask& task, QString* errorDescription) const
{
    return m_wbsMask->isValidWBSCode(code, task, errorDescription);
}

std::shared_ptr<PLResource> PLProject::resourceWithName(const QString& name) const
{
    // The name index answers the usual question, whether the name is taken, without a walk of the list.
    if (!m_lookups->resourceNames.contains(m_resources, name))
        return nullptr;
    for (const auto& resource : m_resources) {
        if (resource->name().compare(name, Qt::CaseInsensitive) == 0)
            return resource;
    }
    return nullptr;
}
