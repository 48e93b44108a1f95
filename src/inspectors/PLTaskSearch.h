#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class PLProject;
class PLTask;

/// The search of the link popover's task field. The candidates are the project's tasks except the given
/// task, the project summary task and blank rows; their lower-case "(ID) name" descriptions and names are
/// made once, and the IDs of all tasks are hashed, so that each keystroke only scans strings.
///
/// A text that is a number (after one optional leading "(") finds the task with that ID, which need not be
/// a candidate but is never the project summary task; a number followed by more text finds the candidates
/// whose description contains the text; any other text the candidates whose name contains it, in any case.
class PLTaskSearch
{
public:
    /// Rebuilds the candidates for a link of `task` (which is left out).
    void reset(const PLProject* project, const PLTask* task);
    /// The same, leaving out also the tasks `excluded` answers true for.
    void reset(const PLProject* project, const PLTask* task, const std::function<bool(const PLTask*)>& excluded);
    void clear();

    const QList<PLTask*>& candidates() const { return m_candidates; }
    bool isCandidate(const PLTask* task) const { return m_candidateIndex.contains(const_cast<PLTask*>(task)); }
    /// The tasks a typed text offers.
    QList<PLTask*> filter(const QString& text) const;
    /// The index in `items` of the item a text stands for, or -1.
    qsizetype indexOfItemWithStringValue(const QList<PLTask*>& items, const QString& text) const;

private:
    struct Parsed
    {
        /// The text without its leading "(".
        QString text;
        bool hasNumber = false;
        int64_t number = 0;
        /// The number is followed by nothing but white space.
        bool numberOnly = false;
    };
    static Parsed parse(const QString& text);

    QList<PLTask*> m_candidates;
    QStringList m_lowerDescriptions;
    QStringList m_lowerNames;
    QHash<PLTask*, qsizetype> m_candidateIndex;
    QHash<int64_t, PLTask*> m_tasksById;
};
