/*
 * Holds one board column whose edits can be undone and which is stored in the project's archive.
 * An edit of title or percent complete runs in a fixed order: return if nothing changes, register
 * the inverse with the old value, store the new one, then post PLKanbanColumnDidChange. The undo
 * manager comes from the project, so a column without a project is edited without undo. Reading
 * and writing share four keys, and reading ends by accepting or refusing the column.
 */
#include "model/project/PLKanbanColumn.h"

#include "foundation/PLArchiveDecodingContext.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManager.h"

#include <cmath>

namespace {

// These strings are part of the stored format and must stay exactly as spelled: under another key
// initWithCoder would not find what earlier documents hold.
const QString IdentifierKey = QStringLiteral("PLKanbanColumnIdentifer");
const QString NameKey = QStringLiteral("PLKanbanColumnName");
const QString WidthKey = QStringLiteral("PLKanbanColumnWidth");
const QString PercentCompleteKey = QStringLiteral("PLKanbanColumnPercentComplete");

constexpr double StandardWidth = 250.0;

} // namespace

PLKanbanColumn::PLKanbanColumn(PLProject* project, const QString& identifier)
    : m_project(project)
    , m_identifier(identifier)
    , m_width(StandardWidth)
{
    // The not-started column and custom ones keep the 0 of the member's initializer.
    if (identifier == PLKanbanStandardColumnInProgress)
        m_percentComplete = 1;
    else if (identifier == PLKanbanStandardColumnDone)
        m_percentComplete = 100;
    m_oldPercentComplete = m_percentComplete;
    m_tasks.reserve(100);
}

QString PLKanbanColumn::title() const
{
    // A title of blanks alone counts as none here, but only for a standard column; a custom one
    // answers its stored title even when empty.
    if (isStandardColumn() && m_title.trimmed().isEmpty())
        return PLLocalizedString(QStringLiteral("PLKanbanStrings"), m_identifier);
    return m_title;
}

void PLKanbanColumn::setTitle(const QString& title)
{
    // QString compares null and empty as equal, so the null test is needed to let a change between
    // the two through; encodeWithCoder treats them differently.
    if (title == m_title && title.isNull() == m_title.isNull())
        return;
    if (m_registerUndo) {
        // The inverse calls setTitle again, so that running it registers the way back in turn.
        const QString old = m_title;
        registerInverse([old](PLKanbanColumn& column) { column.setTitle(old); });
    }
    m_title = title;
    // Makes both percents equal, so that an observer comparing them sees no change of percent
    // behind a new title.
    m_oldPercentComplete = m_percentComplete;
    if (m_notify)
        postDidChange();
}

void PLKanbanColumn::setPercentComplete(int64_t percentComplete)
{
    if (percentComplete == m_percentComplete)
        return;
    // The standard columns stand for fixed states of a task.
    if (isStandardColumn()) {
        // Reached only for a differing value: setting a standard column to the percent it already
        // has returns above without a beep.
        schedulingBeep();
        return;
    }
    if (m_registerUndo) {
        const int64_t old = m_percentComplete;
        registerInverse([old](PLKanbanColumn& column) { column.setPercentComplete(old); });
    }
    // From 30 to 50 this leaves old 30 and present 50; the undo then leaves old 50 and present 30.
    m_oldPercentComplete = m_percentComplete;
    m_percentComplete = percentComplete;
    // Sorted before the post, so that observers already find the custom columns in their new
    // order.
    if (m_project)
        m_project->updateSortedCustomKanbanColumns();
    if (m_notify)
        postDidChange();
}

int PLKanbanColumn::comparePercentComplete(const PLKanbanColumn& other) const
{
    if (m_percentComplete < other.m_percentComplete)
        return -1;
    return m_percentComplete > other.m_percentComplete ? 1 : 0;
}

void PLKanbanColumn::setWidth(double width)
{
    if (width != m_width)
        m_width = width;
}

// The column must be held by a shared_ptr: otherwise weak_from_this is empty and the registered
// step does nothing.
void PLKanbanColumn::registerInverse(std::function<void(PLKanbanColumn&)> inverse)
{
    PLUndoManager* manager = m_project ? m_project->undoManager() : nullptr;
    if (!manager)
        return;
    // The project is the target, so that its steps go with it; a column that is gone by then is skipped.
    manager->registerUndo(m_project, [weak = weak_from_this(), inverse = std::move(inverse)] {
        if (const auto column = weak.lock())
            inverse(*column);
    });
    manager->setActionName(PLLocalizedString(
        QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectKanbanColumnDidChange")));
}

void PLKanbanColumn::postDidChange()
{
    // Observers of a project without a document still learn of the change: the object is the project.
    PLNotificationCenter::defaultCenter().post(
        PLKanbanColumnDidChange, m_project, { { PLKanbanColumnKey, codingVariant(weak_from_this().lock()) } });
}

void PLKanbanColumn::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(m_identifier, IdentifierKey);
    coder.encodeObject(m_title.isNull() ? QVariant() : QVariant(m_title), NameKey);
    coder.encodeFloat(float(m_width), WidthKey);
    coder.encodeInteger(m_percentComplete, PercentCompleteKey);
}

bool PLKanbanColumn::initWithCoder(PLArchiveReader& coder)
{
    PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder);
    m_project = context ? context->project() : nullptr;
    m_identifier = coder.decodeString(IdentifierKey);
    m_title = coder.decodeString(NameKey);
    const double width = double(coder.decodeFloat(WidthKey));
    // Zero, a negative number, NaN or infinity becomes 250, so that a damaged width cannot hide
    // the column.
    m_width = std::isfinite(width) && width > 0 ? width : StandardWidth;
    m_percentComplete = coder.decodeInteger(PercentCompleteKey);
    m_oldPercentComplete = m_percentComplete;
    // The task lists are not archived; a column starts empty after reading.
    m_tasks.clear();
    m_tasks.reserve(100);
    m_tasksToRemove.clear();
    m_tasksToAdd.clear();
    m_registerUndo = true;
    m_notify = true;
    // A column without an identifier can be neither found by its tasks nor told from the others.
    return !m_identifier.isEmpty();
}

void PLKanbanColumn::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLKanbanColumn>(className());
}
