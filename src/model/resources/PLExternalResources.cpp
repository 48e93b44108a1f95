/*
 * Copies resources into a project and deals with those it already has, meaning the same name and
 * type. Without duplicates the copy happens at once. With them, either a message lets the user
 * choose and the copy follows in its callback, or, when messages are off, the duplicates are left
 * out and a warning is set. didCopy runs only after a successful copy, whichever path led there.
 */
#include "model/resources/PLExternalResources.h"

#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"

#include <QSet>
#include <QStringList>

bool PLExternalResources::copyIntoProject(PLProject& project, const QList<std::shared_ptr<PLResource>>& candidates,
    std::weak_ptr<void> alive, std::function<void()> didCopy)
{
    // Holds positions in candidates. With A, B and C given and B already in the project, it holds
    // 1, and the filtered list is A and C.
    QSet<qsizetype> duplicates;
    QStringList names;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const std::shared_ptr<PLResource>& candidate = candidates.at(i);
        if (!candidate)
            continue;
        const std::shared_ptr<PLResource> existing = project.resourceWithName(candidate->name());
        // A resource with the same name but another type is no duplicate.
        if (existing && existing->type() == candidate->type()) {
            duplicates.insert(i);
            names.append(candidate->name());
        }
    }
    // Captures by value, because the message callback may run after this function has returned.
    const auto withoutDuplicates = [candidates, duplicates] {
        QList<std::shared_ptr<PLResource>> kept;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            if (!duplicates.contains(i) && candidates.at(i))
                kept.append(candidates.at(i));
        }
        return kept;
    };
    // Holds the project by reference and is used only during this call. An empty list counts as
    // not copied.
    const auto copy = [&project](const QList<std::shared_ptr<PLResource>>& resources) {
        return !resources.isEmpty() && project.copyResources(resources, PLNotFound);
    };
    if (duplicates.isEmpty()) {
        if (!copy(withoutDuplicates()))
            return false;
        if (didCopy)
            didCopy();
        return true;
    }
    const QString message
        = PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLExternalResourceMessage"))
              .arg(names.join(QStringLiteral(", ")));
    if (project.showSchedulingMessages()) {
        // An expired pointer looks the same whether it was never set or its owner has gone.
        // Recording the state now lets the callback stop only in the second case.
        const bool guarded = !alive.expired();
        PLProject* target = &project;
        showSchedulingMessage(PLSchedulingMessageKind::ExternalResource, message, project,
            [target, candidates, withoutDuplicates, alive, guarded, didCopy](int64_t option) {
                // Without a guard the project outlives the sheet (the document closes only after it).
                if (guarded && alive.expired())
                    return;
                // Option 0 leaves the duplicates out; any other option passes on the full
                // candidate list.
                const QList<std::shared_ptr<PLResource>> chosen = option == 0 ? withoutDuplicates() : candidates;
                if (!chosen.isEmpty() && target->copyResources(chosen, PLNotFound) && didCopy)
                    didCopy();
            });
        // True here means that the question was asked; whether anything was copied is known only
        // through didCopy.
        return true;
    }
    const bool copied = copy(withoutDuplicates());
    // The warning follows the copy: the recalculation of the copy sets the warning anew.
    project.setLastWarningMessage(message);
    // The status is set even when nothing was copied, for instance when every candidate was a
    // duplicate.
    if (PLDocumentWindowControllerInterface* controller = project.controller())
        controller->setCurrentStatus(message, PLStatusKind::Warning);
    if (copied && didCopy)
        didCopy();
    return copied;
}
