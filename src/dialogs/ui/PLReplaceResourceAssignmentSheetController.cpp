/*
 * Lets the user swap one resource of a task for another by typing or picking two names. Two lists
 * drive everything: the task's resources and the candidates for the chosen one, each mirrored by
 * an editable box whose text is looked up again whenever a resource is needed. initData fills the
 * lists and must run before initGui, which loads the boxes from them. A change in the first box
 * rebuilds the candidates and the second box, and OK is enabled only while both texts name a
 * listed resource. The project is changed only after the sheet has ended with code 1.
 */
#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString replaceSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLReplaceResourceAssignmentSheetStrings"), QLatin1String(key));
}

} // namespace

PLReplaceResourceAssignmentSheetController* PLReplaceResourceAssignmentSheetController::runModalSheetWithProject(
    PLProject* project, PLTask* task, PLAssignment* assignment, QWidget* onWindow)
{
    if (!project || !task || !onWindow)
        return nullptr;
    auto* sheet = new PLReplaceResourceAssignmentSheetController(project, task, onWindow->window());
    sheet->initData(assignment);
    sheet->initGui(assignment);
    // The code is 1 from onBtnOKClicked and 0 from cancelSheet, so cancelling leaves the task as
    // it was.
    sheet->beginSheet([sheet](int returnCode) {
        if (returnCode == 1)
            sheet->applyReplacement();
    });
    return sheet;
}

// Builds the controls only; both lists stay empty until initData. The project and the task must
// not be null, as later methods use them unchecked.
PLReplaceResourceAssignmentSheetController::PLReplaceResourceAssignmentSheetController(
    PLProject* project, PLTask* task, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
    , m_task(task)
{
    buildControls();
}

PLReplaceResourceAssignmentSheetController::~PLReplaceResourceAssignmentSheetController() = default;

void PLReplaceResourceAssignmentSheetController::buildControls()
{
    setWindowTitle(replaceSheetText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(replaceSheetText("SheetTitle"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    m_cbReplaceResource = new QComboBox(this);
    m_cbNewResource = new QComboBox(this);
    QLabel* captions[] = { new QLabel(replaceSheetText("Resource1Label"), this),
        new QLabel(replaceSheetText("Resource2Label"), this) };
    QComboBox* boxes[] = { m_cbReplaceResource, m_cbNewResource };
    for (int i = 0; i < 2; ++i) {
        QComboBox* box = boxes[i];
        // Must come first: a box that is not editable has neither a line edit nor a completer, and
        // both are used below.
        box->setEditable(true);
        // Otherwise Enter would add the typed text as an item, and the box would no longer mirror
        // its resource list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(220);
        box->lineEdit()->setPlaceholderText(replaceSheetText("EnterOrSelectResource"));
        // The completer works over the box's own list, matching without regard to case.
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        grid->addWidget(captions[i], i, 0);
        grid->addWidget(box, i, 1);
        PLValidatingField* field = PLValidatingField::attach(box->lineEdit());
        field->setTextShouldEndEditing([this, box](const QString& text) { return textShouldEndEditing(box, text); });
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(replaceSheetText("Cancel"), this);
    // With auto-default on, this button would take Enter over from OK while it has the focus.
    m_btnCancel->setAutoDefault(false);
    m_btnOK = new QPushButton(replaceSheetText("OK"), this);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    // currentTextChanged fires for a picked item and for every typed character alike, so the
    // handlers must cope with half-typed names.
    connect(m_cbReplaceResource, &QComboBox::currentTextChanged, this, [this] { onResourceToReplaceChanged(); });
    connect(m_cbNewResource, &QComboBox::currentTextChanged, this, [this] { onResourceForReplaceChanged(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
}

bool PLReplaceResourceAssignmentSheetController::initData(PLAssignment* assignment)
{
    m_resourcesToReplace.clear();
    for (const auto& taskAssignment : m_task->assignments()) {
        // Assignments without a resource are skipped, and a resource assigned twice is listed
        // once.
        if (taskAssignment->resource() && !m_resourcesToReplace.contains(taskAssignment->resource()))
            m_resourcesToReplace.append(taskAssignment->resource());
    }
    std::sort(m_resourcesToReplace.begin(), m_resourcesToReplace.end(),
        [](const PLResource* a, const PLResource* b) { return a->name().compare(b->name(), Qt::CaseInsensitive) < 0; });
    // Without an assignment the task's first assignment decides the kind: a replacement is always of the
    // same type and budget flag, so that OK never swaps a work resource for a cost resource.
    const PLResource* resource = assignment ? assignment->resource()
        : m_task->assignments().isEmpty()   ? nullptr
                                            : m_task->assignments().first()->resource();
    updateResourceList(resource);
    return !m_resourcesForReplace.isEmpty();
}

void PLReplaceResourceAssignmentSheetController::updateResourceList(const PLResource* resource)
{
    m_resourcesForReplace.clear();
    // Without a resource there is no type to match, so the candidate list stays empty.
    if (!resource)
        return;
    // Excludes all resources of the task, not just the one being replaced: with A and B assigned,
    // replacing A does not offer B.
    const QSet<const PLResource*> used(m_resourcesToReplace.cbegin(), m_resourcesToReplace.cend());
    for (const auto& candidate : m_project->resourcesSortedByName()) {
        if (used.contains(candidate.get()))
            continue;
        if (candidate->resourceType() != resource->resourceType() || candidate->budget() != resource->budget())
            continue;
        m_resourcesForReplace.append(candidate.get());
    }
}

void PLReplaceResourceAssignmentSheetController::reloadBox(QComboBox* box, const QList<PLResource*>& list)
{
    // Saved because clear() also empties the edit text.
    const QString text = box->currentText();
    QStringList names;
    for (const PLResource* resource : list)
        names.append(resource->name());
    // Refilling would otherwise fire currentTextChanged for passing states; callers update the OK
    // button themselves afterwards.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(names);
    // Adding items to an empty box selects the first one. The selection is undone and the old text
    // put back, even if it names no item of the new list.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void PLReplaceResourceAssignmentSheetController::initGui(PLAssignment* assignment)
{
    reloadBox(m_cbReplaceResource, m_resourcesToReplace);
    reloadBox(m_cbNewResource, m_resourcesForReplace);
    const PLResource* resource = assignment ? assignment->resource()
        : m_task->assignments().isEmpty()   ? nullptr
                                            : m_task->assignments().first()->resource();
    {
        // initData has already built the candidates for this resource, so the change handler need
        // not build them again.
        const QSignalBlocker blocker(m_cbReplaceResource);
        m_cbReplaceResource->setEditText(resource ? resource->name() : QString());
    }
    m_cbNewResource->setEditText(QString());
    // Called explicitly because setting a text that is already empty sends no signal.
    updateOkButton();
    checkAvailability();
}

void PLReplaceResourceAssignmentSheetController::checkAvailability()
{
    if (!isVisible()) {
        // The message needs the sheet on the screen.
        QPointer<PLReplaceResourceAssignmentSheetController> self(this);
        // Tries again every 200 ms until the sheet is visible, and stops once it has ended or been
        // destroyed.
        QTimer::singleShot(200, this, [self] {
            if (self && !self->isEnded())
                self->checkAvailability();
        });
        return;
    }
    if (!m_resourcesForReplace.isEmpty()) {
        PLErrorPopover::sharedPopover()->closePopover();
        return;
    }
    PLValidatingField::refuse(m_cbNewResource, replaceSheetText("NoResourcesAvailableMessage"));
}

int PLReplaceResourceAssignmentSheetController::indexOfItemWithStringValue(
    const QList<PLResource*>& list, const QString& text)
{
    // An empty text never selects a resource, not even one with an empty name.
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->name().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString PLReplaceResourceAssignmentSheetController::completedString(const QList<PLResource*>& list, const QString& text)
{
    for (const PLResource* resource : list) {
        // Every name starts with an empty text, so that case is excluded. With "Andy" before
        // "Ann", "an" gives "Andy" and "ann" gives "Ann".
        if (!text.isEmpty() && resource->name().startsWith(text, Qt::CaseInsensitive))
            return resource->name();
    }
    return text;
}

PLResource* PLReplaceResourceAssignmentSheetController::resourceToReplace() const
{
    const int index = indexOfItemWithStringValue(m_resourcesToReplace, m_cbReplaceResource->currentText());
    return index < 0 ? nullptr : m_resourcesToReplace.at(index);
}

PLResource* PLReplaceResourceAssignmentSheetController::resourceForReplacement() const
{
    const int index = indexOfItemWithStringValue(m_resourcesForReplace, m_cbNewResource->currentText());
    return index < 0 ? nullptr : m_resourcesForReplace.at(index);
}

void PLReplaceResourceAssignmentSheetController::updateOkButton()
{
    m_btnOK->setEnabled(resourceToReplace() && resourceForReplacement());
}

void PLReplaceResourceAssignmentSheetController::onResourceToReplaceChanged()
{
    // A half-typed name leaves the candidates alone: going from "Ann" to "An" keeps Ann's list
    // until the text names a resource again.
    if (const PLResource* resource = resourceToReplace()) {
        updateResourceList(resource);
        reloadBox(m_cbNewResource, m_resourcesForReplace);
        checkAvailability();
    }
    // Needed in both cases, since a text that stops matching must disable OK.
    updateOkButton();
}

void PLReplaceResourceAssignmentSheetController::onResourceForReplaceChanged()
{
    updateOkButton();
}

bool PLReplaceResourceAssignmentSheetController::textShouldEndEditing(QComboBox* box, const QString& text)
{
    const QList<PLResource*>& list = box == m_cbReplaceResource ? m_resourcesToReplace : m_resourcesForReplace;
    if (indexOfItemWithStringValue(list, text) < 0) {
        PLValidatingField::refuse(
            box, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
        return false;
    }
    PLValidatingField::accept();
    return true;
}

void PLReplaceResourceAssignmentSheetController::onBtnOKClicked()
{
    // A refused field keeps the sheet open.
    if (!endEditing(this))
        return;
    if (resourceToReplace() && resourceForReplacement())
        endSheet(1);
}

void PLReplaceResourceAssignmentSheetController::cancelSheet()
{
    PLErrorPopover::sharedPopover()->closePopover();
    for (QComboBox* box : { m_cbReplaceResource, m_cbNewResource }) {
        // Edits are dropped before the boxes are emptied, because textShouldEndEditing refuses an
        // empty text.
        if (PLValidatingField* field = PLValidatingField::of(box))
            field->discardEditing();
        const QSignalBlocker blocker(box);
        box->clear();
        box->setEditText(QString());
    }
    endSheet(0);
}

// Looks both resources up again from the box texts, so the boxes must still hold them when the
// sheet ends.
bool PLReplaceResourceAssignmentSheetController::applyReplacement()
{
    PLResource* from = resourceToReplace();
    PLResource* to = resourceForReplacement();
    if (!from || !to)
        return false;
    for (const auto& assignment : m_task->assignments()) {
        if (assignment->resource() == from) {
            // A refusal of the assignment is its own business: the sheet reports nothing.
            m_project->replaceResourceOfAssignment(*assignment, *to);
            // Stops at the first match, so the loop does not go on over the assignments after the
            // project has been changed.
            return true;
        }
    }
    return false;
}
