#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>

class PLProject;

/// One gesture that edits many entries (a fill, a paste, a drag of many bars, an inspector value applied to
/// a selection). While a scope is open the change hooks of the project only mark it as needing a
/// recalculation, the edits join one undo group (so the view state is taken once), and the notifications
/// of the document are held back. When the outermost scope closes the project is recalculated once and
/// each held notification is posted once per name. Scopes nest; only the outermost one does the work.
///
/// Left by an exception, the scope closes the undo group and posts what it held but skips the
/// recalculation: the project stays marked, and the next edit recalculates.
class PLEditBatch
{
public:
    /// actionKey (a key of PLUndoActionStrings) names the undo group when the outermost scope closes; an
    /// empty key keeps the name the edits gave it.
    explicit PLEditBatch(PLProject& project, const QString& actionKey = QString());
    ~PLEditBatch();
    PLEditBatch(const PLEditBatch&) = delete;
    PLEditBatch& operator=(const PLEditBatch&) = delete;

private:
    PLProject& m_project;
    QString m_actionKey;
    int m_uncaughtExceptions;
};

/// What the project keeps while edit batches are open.
struct PLEditBatchState
{
    /// One notification name held back, with the user info merged from every post of it.
    struct Held
    {
        QString name;
        /// The first post's user info; the entry lists below are joined from every post.
        QVariantMap userInfo;
        /// The entries named one per post (PLEntryKey) and the members of joined lists, by key, each once.
        QHash<QString, QList<std::shared_ptr<void>>> lists;
        QHash<QString, QSet<const void*>> members;
    };

    int depth = 0;
    bool undoGroupOpen = false;
    bool taskChanged = false;
    QList<Held> held;
    QHash<QString, qsizetype> heldIndex;
};
