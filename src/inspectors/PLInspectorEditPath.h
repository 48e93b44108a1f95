#pragma once

#include "model/entries/PLModelTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class PLEntry;
class PLProject;

/// One value applied by an inspector page to the entries of its selection, as one undoable step: the batch
/// flag of the entries' kind on, one undo group, every entry's column setter without notification, then
/// one recalculation and one change notification. An entry's setter may ask the user (a scheduling
/// question) and finish in a later event-loop turn; the group and the flag stay open until the last entry
/// is done. Entries are processed in a loop, never by nesting one entry's edit in the previous one's
/// completion, so that a large selection keeps the call depth flat.
class PLInspectorEditPath
{
public:
    struct Request
    {
        PLProject* project = nullptr;
        /// The entries in ascending row order; entries of another kind than `entryType` are passed over.
        QList<std::shared_ptr<PLEntry>> entries;
        PLEntryType entryType = PLEntryType::Task;
        QVariant value;
        QString column;
        /// True when exactly one row is selected: the notification then names that entry (PLEntry).
        bool singleRow = false;
        /// The value written to one entry, when it depends on the entry (a duration unit); else `value`.
        std::function<QVariant(const PLEntry&)> valueForEntry;
        /// Called when no entry changed, so that the page shows the model's values again.
        std::function<void()> nothingChanged;
        /// Called once the edit has ended, with the number of changed entries.
        std::function<void(int changeCount)> finished;
    };

    /// Starts the edit; it may end after this call returns, when an entry asks the user.
    static void apply(Request request);

    /// The change notification of an entry kind and the user-info key of its list of changed entries.
    static QString notificationForEntryType(PLEntryType type);
    static QString listKeyForEntryType(PLEntryType type);

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);
    static void finish(const std::shared_ptr<State>& state);
};
