/*
 * Edits the title and percentage of one Kanban column in a popover and writes them back through
 * the column's setters. Typing only raises a flag for its field; the two field handlers write the
 * value later, when editing finishes, when Done is clicked or when the popover asks whether it may
 * close. The stepper takes no part in the flags and writes at once. Changes made to the column
 * elsewhere arrive as notifications that refill the fields. Closing lets the column go, so the
 * next showing starts from setCurrentColumn() with both flags down.
 */
#include "views/kanban/ui/PLKanbanHeaderPropsPopoverController.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLStepper.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "views/kanban/PLKanbanColumnCaption.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// The field is labelled "%": it shows and takes the percentage itself (50 for 50 %), though the column
// stores it as a whole number.
QString percentText(int64_t percentComplete)
{
    // Written with the default locale because onEditPercentCompleteDidChange() parses with it too,
    // so the text shown can be read back.
    return QLocale().toString(qlonglong(percentComplete));
}

} // namespace

PLKanbanHeaderPropsPopoverController::PLKanbanHeaderPropsPopoverController()
{
    m_lblTitle = new QLabel(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("Title")), this);
    m_lblPercentComplete = new QLabel(
        PLLocalizedString(QStringLiteral("PLUpdateTaskSheetStrings"), QStringLiteral("PercentComplete")), this);
    m_edtTitle = new QLineEdit(this);
    m_edtPercentComplete = new QLineEdit(this);
    // A number such as 150 has no more digits than 100, so the validator calls it intermediate and
    // lets it be typed. The line edit then emits no editingFinished for it, which is why
    // endEditing() has to look at the field itself.
    auto* validator = new QDoubleValidator(0, 100, 2, m_edtPercentComplete);
    validator->setNotation(QDoubleValidator::StandardNotation);
    m_edtPercentComplete->setValidator(validator);
    m_stPercentComplete = new PLStepper(this);
    m_stPercentComplete->setRange(0, 100);
    m_stPercentComplete->setIncrement(5);
    m_btnDelete
        = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Delete")), this);
    m_btnDone = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Done")), this);
    m_btnDone->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->addWidget(m_lblTitle, 0, 0);
    grid->addWidget(m_edtTitle, 0, 1, 1, 2);
    grid->addWidget(m_lblPercentComplete, 1, 0);
    grid->addWidget(m_edtPercentComplete, 1, 1);
    grid->addWidget(m_stPercentComplete, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(m_btnDone);
    grid->addLayout(buttons, 2, 0, 1, 3);
    m_edtTitle->setMinimumWidth(180);

    // Typing marks the field; its value goes to the column when editing ends (Return or Done).
    QObject::connect(m_edtTitle, &QLineEdit::textEdited, this, [this] { m_titleChanged = true; });
    // textEdited is not emitted for setText(), so filling the fields from the column leaves both
    // flags alone.
    QObject::connect(m_edtPercentComplete, &QLineEdit::textEdited, this, [this] { m_percentCompleteChanged = true; });
    QObject::connect(m_edtTitle, &QLineEdit::editingFinished, this, [this] { onEditTitleDidChange(); });
    QObject::connect(
        m_edtPercentComplete, &QLineEdit::editingFinished, this, [this] { onEditPercentCompleteDidChange(); });
    m_stPercentComplete->setAction([this](double) { onStepperPercentCompleteDidChange(); });
    QObject::connect(m_btnDelete, &QPushButton::clicked, this, [this] { onBtnDeleteClicked(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, this, [this] { onBtnDoneClicked(); });

    m_popover = new PLNonVibrantPopover(this);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setDelegate(this);
    // The size comes from the finished grid, so this stays after the last widget and the title's
    // minimum width.
    m_popover->setContentSize(sizeHint());
}

PLKanbanHeaderPropsPopoverController::~PLKanbanHeaderPropsPopoverController()
{
    // The observer's callback captures this, so it must not outlive the controller.
    m_columnObserver.reset();
    if (m_popover)
        m_popover->setDelegate(nullptr);
}

PLKanbanHeaderPropsPopoverController* PLKanbanHeaderPropsPopoverController::sharedController()
{
    // The popover owns its content: the controller lives with the popover, for the application's lifetime.
    static QPointer<PLKanbanHeaderPropsPopoverController> shared;
    // The QPointer turns null when the widget is destroyed, so a later call builds a new
    // controller instead of using a dead one.
    if (!shared)
        shared = new PLKanbanHeaderPropsPopoverController;
    return shared;
}

void PLKanbanHeaderPropsPopoverController::showForColumn(
    const std::shared_ptr<PLKanbanColumn>& column, const QRectF& rect, QWidget* view)
{
    PLKanbanHeaderPropsPopoverController* controller = sharedController();
    controller->setCurrentColumn(column);
    // Below the header: the popover's bottom edge (1).
    controller->m_popover->showRelativeToRect(rect, view, 1);
}

// Binds the fields to a column, or unbinds them when given null. Unbinding empties the two text
// fields and leaves no observer; the stepper and the enabled states keep their last values until
// the next column sets them.
void PLKanbanHeaderPropsPopoverController::setCurrentColumn(const std::shared_ptr<PLKanbanColumn>& column)
{
    m_columnObserver.reset();
    m_currentColumn = column;
    // The changed flags may still be up from the previous column at this point. Disabling a
    // focused field can end its editing, and without this guard the handler could then write to
    // the new column.
    m_updatingFields = true;
    if (column) {
        m_edtTitle->setText(column->title());
        m_btnDelete->setEnabled(!column->isStandardColumn());
        m_edtPercentComplete->setText(percentText(column->percentComplete()));
        m_stPercentComplete->setValue(double(column->percentComplete()));
        m_edtPercentComplete->setEnabled(column->canHavePercentComplete());
        m_stPercentComplete->setEnabled(column->canHavePercentComplete());
        m_columnObserver = PLNotificationCenter::defaultCenter().observe(
            PLKanbanColumnDidChange, column->project(), [this](const PLNotification& notification) {
                // A notification that names no column counts as a change to the shown one; one
                // that names another column of the project is passed over.
                const auto changed = notification.userInfo.value(PLKanbanColumnKey).value<PLCodingPtr>();
                if (m_currentColumn && (!changed || changed.get() == m_currentColumn.get()))
                    columnDidChange();
            });
    } else {
        m_edtTitle->clear();
        m_edtPercentComplete->clear();
    }
    m_updatingFields = false;
    m_titleChanged = false;
    m_percentCompleteChanged = false;
}

void PLKanbanHeaderPropsPopoverController::columnDidChange()
{
    m_updatingFields = true;
    m_edtTitle->setText(m_currentColumn->title());
    m_edtPercentComplete->setText(percentText(m_currentColumn->percentComplete()));
    m_stPercentComplete->setValue(double(m_currentColumn->percentComplete()));
    m_updatingFields = false;
}

void PLKanbanHeaderPropsPopoverController::onEditTitleDidChange()
{
    // Leaving the field also ends editing, even when nothing was typed, so without the flag merely
    // passing through would call the setter.
    if (!m_currentColumn || !m_titleChanged || m_updatingFields)
        return;
    // Lowered before the setter runs, so that a second call, as when Return is followed by Done,
    // finds nothing left to write.
    m_titleChanged = false;
    m_currentColumn->setTitle(m_edtTitle->text());
}

void PLKanbanHeaderPropsPopoverController::onEditPercentCompleteDidChange()
{
    if (!m_currentColumn || !m_percentCompleteChanged || m_updatingFields)
        return;
    // A value past what the field takes stays typed until it is mended (ending editing says why).
    if (!m_edtPercentComplete->hasAcceptableInput() && !m_edtPercentComplete->text().trimmed().isEmpty())
        return;
    // Text refused above keeps its flag up, so endEditing() still finds it and can show the error.
    // From here on the edit counts as handled.
    m_percentCompleteChanged = false;
    bool ok = false;
    // Where the comma is the decimal separator, "12,5" reads as 12.5. An empty field does not
    // parse, so ok is false and the column's value comes back.
    const double percent = QLocale().toDouble(m_edtPercentComplete->text(), &ok);
    if (!ok) {
        // Not a number: the field shows the column's value again.
        columnDidChange();
        return;
    }
    // A part of a percent rounds up, as the fraction did (33.5 is 34 %).
    m_currentColumn->setPercentComplete(kanbanPercentFromFraction(percent / 100.0));
}

void PLKanbanHeaderPropsPopoverController::onStepperPercentCompleteDidChange()
{
    // Every step is applied at once, each its own undo step.
    if (m_currentColumn)
        m_currentColumn->setPercentComplete(kanbanPercentFromFraction(m_stPercentComplete->value() / 100.0));
}

void PLKanbanHeaderPropsPopoverController::onBtnDeleteClicked()
{
    if (!m_currentColumn || m_currentColumn->isStandardColumn())
        return;
    // Closing the popover resets m_currentColumn, so this copy keeps the column alive until the
    // method returns.
    const std::shared_ptr<PLKanbanColumn> column = m_currentColumn;
    if (PLProject* project = column->project())
        project->removeKanbanColumn(column);
    m_popover->close();
}

// The percentage is checked before anything is written: with 150 typed, a pending title is held
// back too. An empty percentage is not refused here, since its handler restores the column's
// value.
bool PLKanbanHeaderPropsPopoverController::endEditing()
{
    // A percentage past 100 is no value the field takes: it says so and keeps the popover open.
    if (m_percentCompleteChanged && !m_edtPercentComplete->hasAcceptableInput()
        && !m_edtPercentComplete->text().trimmed().isEmpty()) {
        PLErrorPopover::showRelativeToRect(QRectF(m_edtPercentComplete->rect()), m_edtPercentComplete,
            PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueSmallerThanOrEqualValue"))
                .arg(QLocale().toString(100)));
        m_edtPercentComplete->setFocus();
        return false;
    }
    // What was typed and not yet confirmed goes to the column first.
    onEditTitleDidChange();
    onEditPercentCompleteDidChange();
    return true;
}

void PLKanbanHeaderPropsPopoverController::onBtnDoneClicked()
{
    if (!endEditing()) {
        QApplication::beep();
        return;
    }
    if (PLErrorPopover* error = PLErrorPopover::sharedPopover())
        error->closePopover();
    // Both flags are down by now, so a further endEditing() from popoverShouldClose() has nothing
    // to write and does not object.
    m_popover->close();
}

bool PLKanbanHeaderPropsPopoverController::popoverShouldClose(PLPopover*)
{
    if (endEditing())
        return true;
    QApplication::beep();
    return false;
}

void PLKanbanHeaderPropsPopoverController::popoverWillCancel(PLPopover*)
{
    // The flags go down before the refill, so a later endEditing() neither writes the dropped text
    // nor stops at a percentage it would refuse.
    m_titleChanged = false;
    m_percentCompleteChanged = false;
    if (m_currentColumn)
        columnDidChange();
}

void PLKanbanHeaderPropsPopoverController::popoverDidClose(PLPopover*)
{
    if (PLErrorPopover* error = PLErrorPopover::sharedPopover())
        error->closePopover();
    // The controller outlives each showing, so it gives up its share of the column and its
    // observer here.
    setCurrentColumn(nullptr);
}
