#pragma once

#include "inspectors/PLTaskSearch.h"

#include <QComboBox>

#include <functional>

class PLProject;
class PLTask;
class PLValidatingField;

/// An editable combo box that picks one task of a project by its "(ID) name" description, narrowing its
/// list as the user types (by ID, with or without a leading "(", by a part of the name in any case, or by a
/// part of the whole description). Its items are a virtual list over the search's precomputed candidates,
/// shown by a list view of uniform item sizes and without a completer, so that a project of tens of
/// thousands of tasks costs one scan of strings per keystroke and nothing per item to size the box.
class PLTaskComboBox : public QComboBox
{
public:
    explicit PLTaskComboBox(QWidget* parent = nullptr);

    /// Rebuilds the candidates (the project's tasks without `task`, the project summary task, blank rows
    /// and what `excluded` answers true for) and lists them all.
    void reset(const PLProject* project, const PLTask* task, const std::function<bool(const PLTask*)>& excluded = {});
    /// Forgets the candidates and empties the list.
    void clearTasks();

    const PLTaskSearch& search() const { return m_search; }
    /// The tasks the list offers for the present text.
    const QList<PLTask*>& tasks() const { return m_tasks; }
    /// Narrows the list to the tasks the text offers, leaving the text and the caret as they are. With
    /// `proposesFirstMatch` a text that names no task by itself proposes the first task of the list.
    void narrow(const QString& text);
    /// The candidate the text stands for: among the listed tasks as the search finds it, else the proposal
    /// of the last narrowing for that very text; null when it names none.
    PLTask* taskForText(const QString& text) const;
    /// Whether the text, read as a task ID, names a task of the project that is no candidate.
    bool namesExcludedTask(const QString& text) const;
    /// Lists all candidates again and shows the task's description (empty for none).
    void showTask(const PLTask* task);

    bool proposesFirstMatch() const { return m_proposesFirstMatch; }
    void setProposesFirstMatch(bool proposes) { m_proposesFirstMatch = proposes; }
    /// The task the last narrowing proposed; null when none.
    PLTask* proposedTask() const { return m_proposal; }

    /// The editing contract of the field (its check runs when an edit ends).
    PLValidatingField* validatingField() const { return m_field; }

private:
    void reloadItems();

    PLTaskSearch m_search;
    QList<PLTask*> m_tasks;
    class ListModel;
    ListModel* m_model;
    PLValidatingField* m_field;
    bool m_proposesFirstMatch = false;
    bool m_narrowing = false;
    PLTask* m_proposal = nullptr;
    QString m_proposalText;
};
