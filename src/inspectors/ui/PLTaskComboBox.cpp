#include "inspectors/ui/PLTaskComboBox.h"

#include "controls/ui/PLValidatingField.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>

/// The items: the listed tasks, each formatted only when the view asks for its row.
class PLTaskComboBox::ListModel : public QAbstractListModel
{
public:
    ListModel(const QList<PLTask*>& tasks, QObject* parent)
        : QAbstractListModel(parent)
        , m_tasks(tasks)
    { }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_tasks.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_tasks.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_tasks.at(index.row())->description();
        return {};
    }
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const QList<PLTask*>& m_tasks;
};

PLTaskComboBox::PLTaskComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_model(new ListModel(m_tasks, this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A completer would scan every item on each keystroke, and sizing to the contents would format them all.
    setCompleter(nullptr);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(28);
    setMaxVisibleItems(15);
    auto* list = new QListView(this);
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::Batched);
    setView(list);
    setModel(m_model);
    m_field = PLValidatingField::attach(lineEdit());
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_narrowing)
            narrow(text);
    });
}

void PLTaskComboBox::reset(
    const PLProject* project, const PLTask* task, const std::function<bool(const PLTask*)>& excluded)
{
    m_search.reset(project, task, excluded);
    m_tasks = m_search.candidates();
    m_proposal = nullptr;
    m_proposalText.clear();
    reloadItems();
}

void PLTaskComboBox::clearTasks()
{
    m_search.clear();
    m_tasks.clear();
    m_proposal = nullptr;
    m_proposalText.clear();
    reloadItems();
}

void PLTaskComboBox::reloadItems()
{
    // Reloading the items must leave the text and the caret where they are.
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    m_narrowing = true;
    m_model->reload();
    setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(cursor);
    m_narrowing = false;
}

void PLTaskComboBox::narrow(const QString& text)
{
    m_tasks = m_search.filter(text);
    // A number finds any task with that ID; only the candidates are offered.
    m_tasks.removeIf([this](PLTask* task) { return !m_search.isCandidate(task); });
    m_proposal = nullptr;
    m_proposalText.clear();
    if (m_proposesFirstMatch && !m_tasks.isEmpty() && !text.trimmed().isEmpty()
        && m_search.indexOfItemWithStringValue(m_tasks, text) < 0) {
        m_proposal = m_tasks.first();
        m_proposalText = text;
    }
    reloadItems();
}

PLTask* PLTaskComboBox::taskForText(const QString& text) const
{
    // The narrowed list holds what the text finds among the candidates, in their order: looking among all
    // candidates finds the same task also for a text set without narrowing.
    const QList<PLTask*>& candidates = m_search.candidates();
    const qsizetype index = m_search.indexOfItemWithStringValue(candidates, text);
    if (index >= 0)
        return candidates.at(index);
    if (m_proposal && text == m_proposalText)
        return m_proposal;
    return nullptr;
}

bool PLTaskComboBox::namesExcludedTask(const QString& text) const
{
    const QList<PLTask*> found = m_search.filter(text);
    if (found.size() != 1 || m_search.isCandidate(found.first()))
        return false;
    return m_search.indexOfItemWithStringValue(found, text) == 0;
}

void PLTaskComboBox::showTask(const PLTask* task)
{
    m_tasks = m_search.candidates();
    m_proposal = nullptr;
    m_proposalText.clear();
    lineEdit()->setText(task ? task->description() : QString());
    reloadItems();
    m_field->discardEditing();
}
