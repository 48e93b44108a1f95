/*
 * Runs one shared popover in which the user edits the type and lag of an existing link, or deletes
 * the link. Opening stores the link, fills the controls from it, shows the popover and then
 * listens to the link's document. The link checks an edit before it is written, and a change of
 * links in the document refills the controls or closes the popover. A close by the user must pass
 * a validity check, while Delete and the notifications close without one. Closing releases the
 * link.
 */
#include "inspectors/ui/PLLinkPropsViewController2.h"

#include "controls/ui/PLErrorPopover.h"
#include "inspectors/PLLinkInspectorRules.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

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

QString linkEditText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLLinkPropsAndInfo"), QString::fromLatin1(key));
}

} // namespace

PLLinkPropsViewController2* PLLinkPropsViewController2::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLLinkPropsViewController2* shared = new PLLinkPropsViewController2;
    return shared;
}

PLLinkPropsViewController2::PLLinkPropsViewController2()
    : m_view(new QWidget)
    , m_lblTitle(new QLabel(linkEditText("PLLinkPropsTitle"), m_view))
    , m_lblPredecessorName(new QLabel(m_view))
    , m_lblSuccessorName(new QLabel(m_view))
    , m_pbLinkType(new QComboBox(m_view))
    , m_edtLinkLag(new QLineEdit(m_view))
    , m_stLinkLag(new PLInspectorStepper(m_view))
    , m_btnDone(new QPushButton(m_view))
    , m_btnDelete(new QPushButton(m_view))
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(12, 10, 12, 10);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    auto* grid = new QGridLayout;
    const auto caption = [this](const char* key) { return new QLabel(linkEditText(key), m_view); };
    grid->addWidget(caption("PLLinkPropsPredecessorLabel"), 0, 0, Qt::AlignRight);
    grid->addWidget(m_lblPredecessorName, 0, 1, 1, 2);
    grid->addWidget(caption("PLLinkPropsSuccessorLabel"), 1, 0, Qt::AlignRight);
    grid->addWidget(m_lblSuccessorName, 1, 1, 1, 2);
    grid->addWidget(caption("PLLinkPropsLinkTypeLabel"), 2, 0, Qt::AlignRight);
    grid->addWidget(m_pbLinkType, 2, 1, 1, 2);
    grid->addWidget(caption("PLLinkPropsLagLabel"), 3, 0, Qt::AlignRight);
    grid->addWidget(m_edtLinkLag, 3, 1);
    grid->addWidget(m_stLinkLag, 3, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(m_btnDone);
    layout->addLayout(buttons);

    // The item order must match the numeric order of PLLinkType, because fillControls and
    // onLinkTypeChanged use the combo index as the type. Finish to start, the second item, is
    // therefore type 1; another order would show and write the wrong type.
    for (const char* key : { "PLLinkPropsFinishToFinish", "PLLinkPropsFinishToStart", "PLLinkPropsStartToFinish",
             "PLLinkPropsStartToStart" })
        m_pbLinkType->addItem(linkEditText(key));
    m_btnDone->setText(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Done")));
    m_btnDelete->setText(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Delete")));
    // The stepper rests at 0 and reports the steps of each click.
    m_stLinkLag->setRange(-1e9, 1e9);

    QObject::connect(m_pbLinkType, &QComboBox::activated, m_view, [this] { onLinkTypeChanged(); });
    // Qt emits editingFinished on Return and on loss of focus, also when nothing was typed. The
    // modified flag lets only an edited text through, and clearing it before the write keeps a
    // second signal from taking the same text again.
    QObject::connect(m_edtLinkLag, &QLineEdit::editingFinished, m_view, [this] {
        if (m_edtLinkLag->isModified()) {
            m_edtLinkLag->setModified(false);
            onLinkLagChanged();
        }
    });
    m_stLinkLag->setAction([this] { onStepperLinkLagClicked(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, m_view, [this] { onBtnDoneClicked(); });
    QObject::connect(m_btnDelete, &QPushButton::clicked, m_view, [this] { onBtnDeleteClicked(); });

    // The width has a floor and the height follows the layout: a size hint of 260 by 150 becomes
    // 300 by 150.
    m_view->resize(m_view->sizeHint().expandedTo(QSize(300, 0)));
    m_popover = new PLNonVibrantPopover(m_view);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setCanBecomeKey(true);
    m_popover->setDelegate(this);
}

// Switching links in an open popover first finishes the old one: areEntriesValid still works on
// the old m_currentLink, so a typed lag goes to the link it was typed for. Only then is the link
// replaced.
bool PLLinkPropsViewController2::editLink(const std::shared_ptr<PLLink>& link, const QPointF& point, QWidget* view)
{
    if (!link || !view)
        return false;
    if (m_popover->isShown()) {
        if (!areEntriesValid()) {
            QApplication::beep();
            return false;
        }
        stopObserving();
    }
    m_currentView = view;
    m_currentLink = link;
    m_popover->setBehavior(PLPopover::Transient);
    showRelativeToPoint(point, view);
    return true;
}

void PLLinkPropsViewController2::fillControls(bool names)
{
    if (!m_currentLink)
        return;
    const PLLink& link = *m_currentLink;
    // While this is set, onLinkTypeChanged and onLinkLagChanged return without writing, so values
    // coming from the link are not sent back to it.
    m_refreshing = true;
    if (names) {
        m_lblPredecessorName->setText(link.predecessor() ? link.predecessor()->description() : QString());
        m_lblSuccessorName->setText(link.successor() ? link.successor()->description() : QString());
    }
    m_pbLinkType->setCurrentIndex(int(link.type()));
    m_edtLinkLag->setText(link.lagStringValue());
    m_edtLinkLag->setModified(false);
    m_stLinkLag->setValue(0);
    auto* model = qobject_cast<QStandardItemModel*>(m_pbLinkType->model());
    PLProject* project = link.project();
    // The project is asked about each type for this pair of tasks. Without a project all four
    // types are disabled.
    for (int type = 0; type < 4; ++type) {
        const bool allowed = project
            && project->canCreateLinkFromTask(link.predecessor(), link.successor(), PLLinkType(type), nullptr, false);
        if (QStandardItem* item = model ? model->item(type) : nullptr)
            item->setEnabled(allowed);
    }
    for (QWidget* control : { static_cast<QWidget*>(m_pbLinkType), static_cast<QWidget*>(m_edtLinkLag),
             static_cast<QWidget*>(m_stLinkLag), static_cast<QWidget*>(m_btnDelete) })
        control->setEnabled(true);
    m_refreshing = false;
}

void PLLinkPropsViewController2::showRelativeToPoint(const QPointF& point, QWidget* view)
{
    fillControls(true);
    m_popover->showRelativeToRect(QRectF(point, QSizeF(1, 1)), view, 0);
    observe();
}

// Old tokens go first, so showing again does not register the callbacks twice. A link without a
// project or document is shown but not observed.
void PLLinkPropsViewController2::observe()
{
    stopObserving();
    PLProject* project = m_currentLink ? m_currentLink->project() : nullptr;
    PLDocumentInterface* document = project ? project->document() : nullptr;
    if (!document)
        return;
    // The cast gives the address of the complete object, which can differ from the interface
    // pointer when the class has several bases. Notifications are matched to this address, so
    // their sender must be given in the same way.
    const void* object = dynamic_cast<const void*>(document);
    auto& center = PLNotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(PLLinksDidChange, object, [this](const PLNotification&) { onLinkChanged(); }));
    m_observers.push_back(center.observe(
        SchedulingMessageWillShow, object, [this](const PLNotification&) { onWillShowShedulingMessage(); }));
}

void PLLinkPropsViewController2::stopObserving()
{
    m_observers.clear();
}

// Runs for link changes anywhere in the document, so it first looks whether the current link is
// still in its project. The shared pointer keeps a removed link alive long enough to ask. If the
// link remains, its type, lag and allowed types are refreshed, but not the task names.
void PLLinkPropsViewController2::onLinkChanged()
{
    if (!m_currentLink)
        return;
    PLProject* project = m_currentLink->project();
    if (!project || project->indexOfLink(m_currentLink.get()) < 0) {
        stopObserving();
        forceClose();
        return;
    }
    fillControls(false);
}

void PLLinkPropsViewController2::onWillShowShedulingMessage()
{
    stopObserving();
    // An ordinary close could be refused because of an invalid lag, and the popover would stay
    // open while the question shows.
    forceClose();
}

// The link is changed only after it has accepted the value. On refusal the control keeps what it
// holds, and an error appears beside it only if the link supplied a message. An accepted value
// also removes an earlier error.
bool PLLinkPropsViewController2::validateAndWrite(const QVariant& value, const QString& key, QWidget* control)
{
    if (!m_currentLink)
        return false;
    QString message;
    if (!m_currentLink->isValidValue(value, key, &message)) {
        if (!message.isEmpty())
            PLErrorPopover::showRelativeToRect(QRectF(control->rect()), control, message);
        return false;
    }
    m_currentLink->setLinkValue(value, key);
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}

void PLLinkPropsViewController2::onLinkTypeChanged()
{
    if (!m_refreshing)
        validateAndWrite(m_pbLinkType->currentIndex(), PLLinkTypeKey, m_pbLinkType);
}

void PLLinkPropsViewController2::onLinkLagChanged()
{
    if (!m_refreshing)
        validateAndWrite(m_edtLinkLag->text(), PLLinkLagStringKey, m_edtLinkLag);
}

// The stepper supplies steps and does not hold the lag. Its value is read and put back to 0, so a
// value of 1 means one step from the link's present lag, and the next click counts from 0 again.
void PLLinkPropsViewController2::onStepperLinkLagClicked()
{
    if (!m_currentLink || !m_currentLink->project())
        return;
    const auto steps = int64_t(m_stLinkLag->value());
    m_stLinkLag->setValue(0);
    const int64_t lag
        = steppedLinkLag(m_currentLink->lag(), m_currentLink->lagFormat(), steps, *m_currentLink->project());
    // An unchanged lag causes no write. The number goes under its own key, not the text key, while
    // a refusal is shown at the lag field.
    if (lag != m_currentLink->lag())
        validateAndWrite(qlonglong(lag), PLLinkLagKey, m_edtLinkLag);
}

// Checks without writing. The control selects the key; a control other than the type popup and the
// lag field has no key and counts as valid, as does any value while no link is set.
bool PLLinkPropsViewController2::isValidValue(const QVariant& value, QWidget* control)
{
    QString key;
    if (control == m_pbLinkType)
        key = PLLinkTypeKey;
    else if (control == m_edtLinkLag)
        key = PLLinkLagStringKey;
    QString message;
    if (key.isEmpty() || !m_currentLink || m_currentLink->isValidValue(value, key, &message)) {
        PLErrorPopover::sharedPopover()->closePopover();
        return true;
    }
    if (!message.isEmpty())
        PLErrorPopover::showRelativeToRect(QRectF(control->rect()), control, message);
    return false;
}

// More than a check: a valid lag still marked as modified is written to the link here, so callers
// must expect the link to change. With nothing pending, the type and then the lag are checked, and
// the first refusal ends it.
bool PLLinkPropsViewController2::areEntriesValid()
{
    if (!m_currentLink)
        return true;
    // A lag typed and not yet taken is written as leaving the field would.
    if (m_edtLinkLag->isModified()) {
        if (!isValidValue(m_edtLinkLag->text(), m_edtLinkLag))
            return false;
        m_edtLinkLag->setModified(false);
        onLinkLagChanged();
        return true;
    }
    return isValidValue(m_pbLinkType->currentIndex(), m_pbLinkType) && isValidValue(m_edtLinkLag->text(), m_edtLinkLag);
}

void PLLinkPropsViewController2::onBtnDoneClicked()
{
    if (!areEntriesValid()) {
        QApplication::beep();
        return;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    stopObserving();
    // A pending lag was already written by areEntriesValid, so the forced close only skips a
    // second check.
    forceClose();
}

void PLLinkPropsViewController2::onBtnDeleteClicked()
{
    // The local copy keeps the link usable after closing has reset m_currentLink. Observing stops
    // before the removal, so that onLinkChanged does not react to it and close the popover midway.
    const std::shared_ptr<PLLink> link = m_currentLink;
    stopObserving();
    if (link && link->project())
        link->project()->removeLink(link, true, true);
    PLErrorPopover::sharedPopover()->closePopover();
    forceClose();
}

void PLLinkPropsViewController2::forceClose()
{
    // With nothing on screen to close, the clean-up is called directly so that the link is still
    // released.
    if (!m_popover->isShown()) {
        popoverDidClose(m_popover);
        return;
    }
    // Makes popoverShouldClose agree at once, even with an invalid lag. It is set only around
    // close(), so later closes by the user are checked again.
    m_forceClosing = true;
    m_popover->close();
    m_forceClosing = false;
}

bool PLLinkPropsViewController2::popoverShouldClose(PLPopover*)
{
    if (m_forceClosing || areEntriesValid())
        return true;
    QApplication::beep();
    return false;
}

// Only clears state, so it may run more than once or with no link set.
void PLLinkPropsViewController2::popoverDidClose(PLPopover*)
{
    stopObserving();
    PLErrorPopover::sharedPopover()->closePopover();
    m_currentLink.reset();
    m_currentView = nullptr;
}
