#pragma once

#include <QList>

#include <functional>
#include <memory>

class PLProject;
class PLResource;

/// Brings resources from outside the project (a file, people's cards, another document) into it. A
/// resource whose name (ignoring case) and type a resource of the project already has is a duplicate: the
/// user is told through the scheduling-messages sheet while the project shows scheduling messages (the
/// first option leaves the duplicates out, the other copies them too), otherwise the message becomes the
/// project's last warning and the duplicates are left out. The others are copied at the end of the list
/// with unique names, as one undo step.
class PLExternalResources
{
public:
    /// Answers false when nothing is left to copy or the copy failed, true when resources were copied or
    /// the question is open. `didCopy` runs after a copy (later when the user was asked); a completion that
    /// comes after `alive` expired does nothing.
    static bool copyIntoProject(PLProject& project, const QList<std::shared_ptr<PLResource>>& candidates,
        std::weak_ptr<void> alive = {}, std::function<void()> didCopy = {});
};
