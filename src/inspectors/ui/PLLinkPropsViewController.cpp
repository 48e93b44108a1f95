/*
 * Runs the popover that creates or edits one link between two tasks. The opening methods choose
 * the link and which end the task field edits, fill the controls, show the popover and start
 * watching the document. A change goes from its control through the link's isValidValue() to
 * setLinkValue(), or for a new link to the project's addLink(); a rejected value stays in its
 * field. m_refreshing marks updates made by the code, which the handlers ignore. Closing requires
 * valid entries unless m_forceClosing is set, and then drops the link and the task list.
 */
#include "inspectors/ui/PLLinkPropsViewController.h"

#include "controls/ui/PLErrorPopover.h"
#include "inspectors/PLLinkInspectorRules.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

QString linkPropsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLLinkPropsAndInfo"), QString::fromLatin1(key));
}

/// The task field's items: the tasks that match the typed text, shown as "(ID) name".
class PLLinkTaskListModel : public QAbstractListModel
{
public:
    PLLinkTaskListModel(const QList<PLTask*>& tasks, QObject* parent)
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
    // Refers to the controller's own list, so reload() has to follow each replacement of that
    // list, or the combo box keeps stale items.
    const QList<PLTask*>& m_tasks;
};

QVariant linkPropsTaskValue(PLTask* task)
{
    // An invalid QVariant stands for no task. shared_from_this() needs the task to be owned by a
    // shared_ptr already.
    return task ? QVariant::fromValue(task->shared_from_this()) : QVariant();
}

} // namespace

PLLinkPropsViewController* PLLinkPropsViewController::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLLinkPropsViewController* shared = new PLLinkPropsViewController;
    return shared;
}

PLLinkPropsViewController::PLLinkPropsViewController()
    : m_view(new QWidget)
    , m_lblTitle(new QLabel(m_view))
    , m_lblTask(new QLabel(m_view))
    , m_lblLinkType(new QLabel(m_view))
    , m_lblLinkLag(new QLabel(m_view))
    , m_cbTask(new QComboBox(m_view))
    , m_taskModel(new PLLinkTaskListModel(m_tasks, m_cbTask))
    , m_pbLinkType(new QComboBox(m_view))
    , m_edtLinkLag(new QLineEdit(m_view))
    , m_stLinkLag(new PLInspectorStepper(m_view))
    , m_btnDone(new QPushButton(m_view))
    , m_btnCancel(new QPushButton(m_view))
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(12, 10, 12, 10);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    auto* grid = new QGridLayout;
    grid->addWidget(m_lblTask, 0, 0, Qt::AlignRight);
    grid->addWidget(m_cbTask, 0, 1, 1, 2);
    grid->addWidget(m_lblLinkType, 1, 0, Qt::AlignRight);
    grid->addWidget(m_pbLinkType, 1, 1, 1, 2);
    grid->addWidget(m_lblLinkLag, 2, 0, Qt::AlignRight);
    grid->addWidget(m_edtLinkLag, 2, 1);
    grid->addWidget(m_stLinkLag, 2, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnDone);
    layout->addLayout(buttons);

    m_cbTask->setEditable(true);
    m_cbTask->setInsertPolicy(QComboBox::NoInsert);
    m_cbTask->setModel(m_taskModel);
    m_cbTask->setMinimumWidth(240);
    m_cbTask->lineEdit()->setPlaceholderText(linkPropsText("PLlinkPropsTaskPlaceholder"));
    m_lblTask->setText(linkPropsText("PLLinkPropsPredecessorLabel"));
    m_lblLinkType->setText(linkPropsText("PLLinkPropsLinkTypeLabel"));
    m_lblLinkLag->setText(linkPropsText("PLLinkPropsLagLabel"));
    // The order matters: an item's index is used directly as the PLLinkType number in
    // refreshControls() and onLinkTypeChanged(), so Finish to Finish is 0 and Start to Start is 3.
    for (const char* key : { "PLLinkPropsFinishToFinish", "PLLinkPropsFinishToStart", "PLLinkPropsStartToFinish",
             "PLLinkPropsStartToStart" })
        m_pbLinkType->addItem(linkPropsText(key));
    m_btnDone->setText(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Done")));
    m_btnCancel->setText(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
    m_btnCancel->hide();
    // Lags may be negative; the stepper rests at 0 and reports the steps of each click.
    m_stLinkLag->setRange(-1e9, 1e9);

    QObject::connect(m_cbTask->lineEdit(), &QLineEdit::textEdited, m_view, [this](const QString& text) {
        if (!m_refreshing)
            searchTasks(text);
    });
    // activated comes only from a user's choice, not from the setCurrentIndex() calls in
    // refreshControls().
    QObject::connect(m_cbTask, &QComboBox::activated, m_view, [this] { onTaskChanged(); });
    QObject::connect(m_cbTask->lineEdit(), &QLineEdit::returnPressed, m_view, [this] { onTaskChanged(); });
    QObject::connect(m_pbLinkType, &QComboBox::activated, m_view, [this] { onLinkTypeChanged(); });
    QObject::connect(m_edtLinkLag, &QLineEdit::editingFinished, m_view, [this] {
        // editingFinished also comes when the field merely loses focus, so only edited text is
        // handled. The flag is cleared first, so a focus change during the handling does not
        // report the same text twice.
        if (m_edtLinkLag->isModified()) {
            m_edtLinkLag->setModified(false);
            onLinkLagChanged();
        }
    });
    m_stLinkLag->setAction([this] { onStepperLinkLagClicked(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, m_view, [this] { onBtnDoneClicked(); });

    m_view->resize(m_view->sizeHint());
    m_popover = new PLNonVibrantPopover(m_view);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setCanBecomeKey(true);
    m_popover->setDelegate(this);
}

bool PLLinkPropsViewController::beginOpening(QWidget* view)
{
    // An open popover with invalid entries keeps its link, and the request is refused.
    if (m_popover->isShown() && !areEntriesValid()) {
        QApplication::beep();
        (void)view;
        return false;
    }
    // Changes around the previous link must not refresh the controls while the next one is set up.
    stopObserving();
    return true;
}

void PLLinkPropsViewController::newPredecessorForTask(PLTask* task, const QRectF& rect, QWidget* view)
{
    if (!task || !beginOpening(view))
        return;
    m_editType = 0;
    m_currentView = view;
    m_currentTask = task;
    // The missing predecessor is what the user will pick. Until onTaskChanged() accepts one, the
    // link is held here and not added to the project.
    m_currentLink = PLLink::linkWithProject(task->project(), nullptr, task, PLLinkType::FinishToStart);
    m_isNew = true;
    initTaskListForTask(task);
    showRelativeToRect(rect, view);
}

void PLLinkPropsViewController::newSuccessorForTask(PLTask* task, const QRectF& rect, QWidget* view)
{
    if (!task || !beginOpening(view))
        return;
    m_editType = 1;
    m_currentView = view;
    m_currentTask = task;
    // The mirror case: the task is the predecessor and the field picks the successor.
    m_currentLink = PLLink::linkWithProject(task->project(), task, nullptr, PLLinkType::FinishToStart);
    m_isNew = true;
    initTaskListForTask(task);
    showRelativeToRect(rect, view);
}

bool PLLinkPropsViewController::editLink(
    const std::shared_ptr<PLLink>& link, PLTask* task, const QRectF& rect, QWidget* view)
{
    if (!link || !task || !beginOpening(view))
        return false;
    m_currentView = view;
    m_currentLink = link;
    m_currentTask = task;
    // The field edits the end opposite to the task: a link from A to B opened from A edits the
    // successor B, opened from B the predecessor A.
    m_editType = link->predecessor() == task ? 1 : 0;
    m_isNew = false;
    initTaskListForTask(task);
    showRelativeToRect(rect, view);
    return true;
}

void PLLinkPropsViewController::initTaskListForTask(PLTask* task)
{
    m_search.reset(task ? task->project() : nullptr, task);
    m_tasks = m_search.candidates();
}

QString PLLinkPropsViewController::taskKey() const
{
    return m_editType == 1 ? PLLinkSuccessorKey : PLLinkPredecessorKey;
}

void PLLinkPropsViewController::refreshControls()
{
    if (!m_currentLink)
        return;
    m_refreshing = true;
    // Comes before the edit text is set, since a model reset can change the combo box's item and
    // text.
    static_cast<PLLinkTaskListModel*>(m_taskModel)->reload();
    PLLink& link = *m_currentLink;
    PLTask* other = m_editType == 1 ? link.successor() : link.predecessor();
    m_cbTask->setCurrentIndex(-1);
    m_cbTask->setEditText(other ? other->description() : QString());
    m_pbLinkType->setCurrentIndex(int(link.type()));
    m_edtLinkLag->setText(link.lagStringValue());
    m_edtLinkLag->setModified(false);
    m_stLinkLag->setValue(0);
    auto* model = qobject_cast<QStandardItemModel*>(m_pbLinkType->model());
    PLProject* project = link.project();
    // Types that the project would not accept between the two ends are greyed out; without a
    // project all four are.
    for (int type = 0; type < 4; ++type) {
        const bool allowed = project
            && project->canCreateLinkFromTask(link.predecessor(), link.successor(), PLLinkType(type), nullptr, false);
        if (QStandardItem* item = model ? model->item(type) : nullptr)
            item->setEnabled(allowed);
    }
    // Type and lag stay locked until a new link has been given its task.
    m_pbLinkType->setEnabled(!m_isNew);
    m_edtLinkLag->setEnabled(!m_isNew);
    m_stLinkLag->setEnabled(!m_isNew);
    m_refreshing = false;
}

void PLLinkPropsViewController::showRelativeToRect(const QRectF& rect, QWidget* view)
{
    m_lblTitle->setText(linkPropsText("PLLinkPropsTitle"));
    m_btnDone->setText(linkPropsText("Done"));
    m_lblTask->setText(linkPropsText(m_editType == 1 ? "PLLinkPropsSuccessorLabel" : "PLLinkPropsPredecessorLabel"));
    m_btnCancel->hide();
    m_popover->setBehavior(PLPopover::Transient);
    refreshControls();
    m_popover->showRelativeToRect(rect, view, 0);
    observeLink();
}

void PLLinkPropsViewController::observeLink()
{
    stopObserving();
    PLProject* project = m_currentLink ? m_currentLink->project() : nullptr;
    PLDocumentInterface* document = project ? project->document() : nullptr;
    if (!document)
        return;
    // Gives the address of the complete object, so the filter does not depend on which base class
    // the document is reached through.
    const void* object = dynamic_cast<const void*>(document);
    auto& center = PLNotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(PLLinksDidChange, object, [this](const PLNotification&) { onLinkChanged(); }));
    // The scheduling question's sheet cannot show over the popover.
    m_observers.push_back(
        center.observe(SchedulingMessageWillShow, object, [this](const PLNotification&) { forceClose(); }));
}

void PLLinkPropsViewController::stopObserving()
{
    m_observers.clear();
}

void PLLinkPropsViewController::onLinkChanged()
{
    if (!m_currentLink)
        return;
    PLProject* project = m_currentLink->project();
    // A link that has left the project closes the popover by force, as its entries no longer
    // matter. A new link is not in the project yet, so it is exempt.
    if (!m_isNew && project && project->indexOfLink(m_currentLink.get()) < 0) {
        stopObserving();
        forceClose();
        return;
    }
    refreshControls();
}

void PLLinkPropsViewController::searchTasks(const QString& text)
{
    m_tasks = m_search.filter(text);
    // Reloading the items must leave the typed text and the caret where they are.
    QLineEdit* edit = m_cbTask->lineEdit();
    const int cursor = edit->cursorPosition();
    m_refreshing = true;
    static_cast<PLLinkTaskListModel*>(m_taskModel)->reload();
    m_cbTask->setCurrentIndex(-1);
    edit->setText(text);
    // setText() moves the caret to the end, so without this, typing in the middle of the text
    // would jump there after one character.
    edit->setCursorPosition(cursor);
    m_refreshing = false;
}

PLTask* PLLinkPropsViewController::taskForText(const QString& text) const
{
    // The index counts within m_tasks, the filtered list, so the lookup and at() must use the same
    // list.
    const qsizetype index = m_search.indexOfItemWithStringValue(m_tasks, text);
    return index < 0 ? nullptr : m_tasks.at(index);
}

void PLLinkPropsViewController::showError(QWidget* control, const QString& message)
{
    if (!message.isEmpty())
        PLErrorPopover::showRelativeToRect(QRectF(control->rect()), control, message);
}

void PLLinkPropsViewController::onTaskChanged()
{
    if (!m_currentLink || m_refreshing)
        return;
    PLTask* task = taskForText(m_cbTask->currentText());
    const QVariant value = linkPropsTaskValue(task);
    const QString key = taskKey();
    QString message;
    // Text that matches no task arrives here as an invalid QVariant, so the link decides whether
    // an empty end is allowed. On rejection the link is unchanged and the text is left for the
    // user to correct.
    if (!m_currentLink->isValidValue(value, key, &message)) {
        showError(m_cbTask, message);
        return;
    }
    if (m_isNew) {
        // Cleared first, so a refresh during addLink() already unlocks type and lag. The chosen
        // end is set before the link is added, so the project receives it with both ends.
        m_isNew = false;
        if (m_editType == 1)
            m_currentLink->setSuccessor(task);
        else
            m_currentLink->setPredecessor(task);
        if (PLProject* project = m_currentLink->project())
            project->addLink(m_currentLink, true, true);
    } else {
        m_currentLink->setLinkValue(value, key);
    }
    PLErrorPopover::sharedPopover()->closePopover();
    // Puts the task's full description in place of the typed text and works out the allowed types
    // for the new pair.
    refreshControls();
}

bool PLLinkPropsViewController::validateAndWrite(const QVariant& value, const QString& key, QWidget* control)
{
    if (!m_currentLink)
        return false;
    QString message;
    if (!m_currentLink->isValidValue(value, key, &message)) {
        showError(control, message);
        return false;
    }
    m_currentLink->setLinkValue(value, key);
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}

void PLLinkPropsViewController::onLinkTypeChanged()
{
    if (!m_refreshing)
        validateAndWrite(m_pbLinkType->currentIndex(), PLLinkTypeKey, m_pbLinkType);
}

void PLLinkPropsViewController::onLinkLagChanged()
{
    if (!m_refreshing)
        validateAndWrite(m_edtLinkLag->text(), PLLinkLagStringKey, m_edtLinkLag);
}

void PLLinkPropsViewController::onStepperLinkLagClicked()
{
    if (!m_currentLink || !m_currentLink->project())
        return;
    // The stepper rests at 0, so one click leaves 1 or -1 here: a count of steps, not a lag.
    // Resetting it makes the next click count from 0 again.
    const auto steps = int64_t(m_stLinkLag->value());
    m_stLinkLag->setValue(0);
    const int64_t lag
        = steppedLinkLag(m_currentLink->lag(), m_currentLink->lagFormat(), steps, *m_currentLink->project());
    // An unchanged lag is not written. This key takes the lag as a number, unlike the typed text
    // in onLinkLagChanged(), but errors appear at the same field.
    if (lag != m_currentLink->lag())
        validateAndWrite(qlonglong(lag), PLLinkLagKey, m_edtLinkLag);
}

bool PLLinkPropsViewController::isValidValue(const QVariant& value, QWidget* control)
{
    QString key;
    if (control == m_cbTask)
        key = taskKey();
    else if (control == m_pbLinkType)
        key = PLLinkTypeKey;
    else if (control == m_edtLinkLag)
        key = PLLinkLagStringKey;
    // A control without a key has no rule to break and counts as valid.
    if (key.isEmpty() || !m_currentLink) {
        PLErrorPopover::sharedPopover()->closePopover();
        return true;
    }
    QString message;
    if (m_currentLink->isValidValue(value, key, &message)) {
        PLErrorPopover::sharedPopover()->closePopover();
        return true;
    }
    showError(control, message);
    return false;
}

bool PLLinkPropsViewController::areEntriesValid()
{
    // A new link without its task yet has nothing to check: closing drops it.
    if (!m_currentLink || m_isNew)
        return true;
    const QString typed = m_cbTask->currentText();
    // The checks stop at the first failure. This keeps its message up, since a later field that
    // passed would close the error popover.
    return isValidValue(linkPropsTaskValue(taskForText(typed)), m_cbTask)
        && isValidValue(m_pbLinkType->currentIndex(), m_pbLinkType) && isValidValue(m_edtLinkLag->text(), m_edtLinkLag);
}

void PLLinkPropsViewController::onBtnDoneClicked()
{
    if (!areEntriesValid()) {
        QApplication::beep();
        return;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    stopObserving();
    // The entries have just been checked, so the forced close skips a second check in
    // popoverShouldClose().
    forceClose();
}

void PLLinkPropsViewController::forceClose()
{
    if (!m_popover->isShown())
        return;
    // Set only around close(), so closings by the user are still checked.
    m_forceClosing = true;
    m_popover->close();
    m_forceClosing = false;
}

bool PLLinkPropsViewController::popoverShouldClose(PLPopover*)
{
    if (m_forceClosing || areEntriesValid())
        return true;
    QApplication::beep();
    return false;
}

void PLLinkPropsViewController::popoverDidClose(PLPopover*)
{
    stopObserving();
    PLErrorPopover::sharedPopover()->closePopover();
    // A new link that never got its task was not added to the project, so letting go of it here
    // cancels it.
    m_currentLink.reset();
    m_currentTask = nullptr;
    m_currentView = nullptr;
    m_search.clear();
    // The list holds plain task pointers, so it is emptied along with the link, and the model is
    // told at once.
    m_tasks.clear();
    static_cast<PLLinkTaskListModel*>(m_taskModel)->reload();
}
