/*
 * Collects the QObjects reachable from a project's model and keeps its print settings in
 * m_printInfo. The settings are made on first request, replaced through a setter that stores a
 * copy, and swapped back by an undo handler that registers its own opposite, so undo and redo
 * alternate through one method. PLPrintInfoDidChange is posted only when notifications are on and
 * there are settings to send.
 */
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "styles/PLStyleManager.h"

#include <QTextDocument>

QList<const QObject*> PLProject::qObjects() const
{
    QList<const QObject*> objects;
    const auto add = [&objects](const QObject* object) {
        if (object)
            objects.append(object);
    };
    if (m_styleManager)
        add(m_styleManager->paletteWatcher());
    if (const auto info = std::dynamic_pointer_cast<PLPrintInfo>(m_printInfo)) {
        // Walks the enum by value from 0, so a text added after Legend would be left out.
        for (int which = 0; which <= int(PLPrintInfo::Text::Legend); ++which)
            add(info->text(PLPrintInfo::Text(which)));
        if (info->undoManager())
            add(info->undoManager()->eventContext());
    }
    const auto addEntries = [&add](const auto& entries) {
        for (const auto& entry : entries) {
            if (entry)
                add(entry->notesTextStorageIfMade());
        }
    };
    addEntries(m_tasks);
    addEntries(m_resources);
    addEntries(m_assignments);
    return objects;
}

std::shared_ptr<PLPrintInfo> PLProject::printInfo()
{
    auto info = std::dynamic_pointer_cast<PLPrintInfo>(m_printInfo);
    // Without a document nothing is made, and the result is null unless settings are already
    // stored.
    if (!info && m_document) {
        info = std::make_shared<PLPrintInfo>(m_document);
        m_printInfo = info;
    }
    return info;
}

void PLProject::setPrintInfo(const std::shared_ptr<PLPrintInfo>& printInfo)
{
    if (m_registerUndo && m_document) {
        const auto current = std::dynamic_pointer_cast<PLPrintInfo>(m_printInfo);
        // Copied before m_printInfo is replaced, so later edits to the old object can't alter what
        // undo restores. Null records that there were no settings.
        const std::shared_ptr<PLPrintInfo> previous = current ? current->copy() : nullptr;
        registerInverse([previous](PLProject& project) { project.undoPrintInfoChange(previous); },
            QStringLiteral("PLUndoActionProjectPrintInfoChange"));
    }
    const std::shared_ptr<PLPrintInfo> stored = printInfo ? printInfo->copy() : nullptr;
    m_printInfo = stored;
    if (m_notify && stored)
        PLNotificationCenter::defaultCenter().post(PLPrintInfoDidChange, stored.get());
}

void PLProject::undoPrintInfoChange(const std::shared_ptr<PLPrintInfo>& printInfo)
{
    if (m_document) {
        const auto current = std::dynamic_pointer_cast<PLPrintInfo>(m_printInfo);
        const std::shared_ptr<PLPrintInfo> present = current ? current->copy() : nullptr;
        registerInverse([present](PLProject& project) { project.undoPrintInfoChange(present); },
            QStringLiteral("PLUndoActionProjectPrintInfoChange"));
    }
    m_printInfo = printInfo;
    if (m_notify && printInfo)
        PLNotificationCenter::defaultCenter().post(PLPrintInfoDidChange, printInfo.get());
}
