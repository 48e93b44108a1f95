#include "inspectors/PLInspectorEditPath.h"

#include "model/assignments/PLAssignment.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"

#include <optional>

struct PLInspectorEditPath::State
{
    Request request;
    qsizetype index = 0;
    int changeCount = 0;
    QList<std::shared_ptr<PLEntry>> affected;
    /// True while the loop is inside an entry's setter: a completion then only records its result.
    bool inSetter = false;
    bool completedInSetter = false;
    bool running = false;
    /// The project changes its entries of the kind as one batch from the first edit to `finish`.
    std::optional<PLMultipleEntriesScope<PLProject>> batch;
};

QString PLInspectorEditPath::notificationForEntryType(PLEntryType type)
{
    switch (type) {
    case PLEntryType::Resource:
        return PLResourceDidChange;
    case PLEntryType::Assignment:
        return PLAssignmentDidChange;
    case PLEntryType::Task:
        break;
    }
    return PLTaskDidChange;
}

QString PLInspectorEditPath::listKeyForEntryType(PLEntryType type)
{
    switch (type) {
    case PLEntryType::Resource:
        return QStringLiteral("Resources");
    case PLEntryType::Assignment:
        return QStringLiteral("Assignments");
    case PLEntryType::Task:
        break;
    }
    return PLTasksKey;
}

namespace {

PLMultipleEntries multipleEntriesOfType(PLEntryType type)
{
    switch (type) {
    case PLEntryType::Resource:
        return PLMultipleEntries::Resources;
    case PLEntryType::Assignment:
        return PLMultipleEntries::Assignments;
    case PLEntryType::Task:
        break;
    }
    return PLMultipleEntries::Tasks;
}

QVariant inspectorEntryList(PLEntryType type, const QList<std::shared_ptr<PLEntry>>& entries)
{
    switch (type) {
    case PLEntryType::Task: {
        PLTaskPtrList tasks;
        tasks.reserve(entries.size());
        for (const auto& entry : entries)
            tasks.append(std::static_pointer_cast<PLTask>(entry));
        return QVariant::fromValue(tasks);
    }
    case PLEntryType::Resource:
    case PLEntryType::Assignment:
        break;
    }
    return QVariant::fromValue(PLEntryPtrList(entries));
}

} // namespace

void PLInspectorEditPath::apply(Request request)
{
    if (!request.project)
        return;
    // A usage view mixes tasks and assignments: a page edits only the entries of its own kind.
    QList<std::shared_ptr<PLEntry>> entries;
    entries.reserve(request.entries.size());
    for (const auto& entry : request.entries) {
        if (entry && entry->entryType() == request.entryType)
            entries.append(entry);
    }
    request.entries = std::move(entries);
    if (request.entries.isEmpty())
        return;
    auto state = std::make_shared<State>();
    state->request = std::move(request);
    state->batch.emplace(state->request.project, multipleEntriesOfType(state->request.entryType));
    if (PLUndoManager* undo = state->request.project->undoManager())
        undo->beginUndoGrouping();
    run(state);
}

void PLInspectorEditPath::run(const std::shared_ptr<State>& state)
{
    // A completion that arrives while the loop runs (from the setter itself) only records; the loop goes on.
    if (state->running)
        return;
    state->running = true;
    const Request& request = state->request;
    while (state->index < request.entries.size()) {
        const std::shared_ptr<PLEntry> entry = request.entries.at(state->index);
        const QVariant value = request.valueForEntry ? request.valueForEntry(*entry) : request.value;
        state->inSetter = true;
        state->completedInSetter = false;
        // Set when the loop has given up on this entry, so that a late completion is not counted twice.
        auto abandoned = std::make_shared<bool>(false);
        const bool answered
            = entry->setValue(value, request.column, false, true, [state, entry, abandoned](bool changed) {
                  if (*abandoned)
                      return;
                  *abandoned = true;
                  if (changed) {
                      state->affected.append(entry);
                      ++state->changeCount;
                  }
                  ++state->index;
                  if (state->inSetter) {
                      state->completedInSetter = true;
                      return;
                  }
                  // Answered later, after a question: resume the loop.
                  run(state);
              });
        state->inSetter = false;
        if (state->completedInSetter)
            continue;
        if (!answered) {
            // Refused without a completion: counted as unchanged.
            *abandoned = true;
            ++state->index;
            continue;
        }
        // The entry goes on after the user answers; its completion resumes the loop.
        state->running = false;
        return;
    }
    state->running = false;
    finish(state);
}

void PLInspectorEditPath::finish(const std::shared_ptr<State>& state)
{
    const Request& request = state->request;
    PLProject& project = *request.project;
    if (PLUndoManager* undo = project.undoManager())
        undo->endUndoGrouping();
    state->batch.reset();
    if (state->changeCount > 0) {
        project.recalcProject();
        if (PLDocumentInterface* document = project.document()) {
            QVariantMap userInfo;
            if (request.singleRow)
                userInfo.insert(PLEntryKey, QVariant::fromValue(request.entries.first()));
            else
                userInfo.insert(
                    listKeyForEntryType(request.entryType), inspectorEntryList(request.entryType, state->affected));
            document->postNotification(notificationForEntryType(request.entryType), userInfo);
        }
    } else if (request.nothingChanged) {
        request.nothingChanged();
    }
    if (request.finished)
        request.finished(state->changeCount);
}
