/*
 * Edits the range of dates or IDs that limits a printout and hands back a record once it is valid.
 * showForPrintView() loads the stored range through setProps() before the dialog opens, and its
 * finished handler writes props() to the settings or posts the cancel notification. Two radio
 * buttons choose the kind, and the fields of the other kind are disabled. fieldShouldEndEditing()
 * checks the order of the two bounds when a field is left and tolerates empty ones; onOKClicked()
 * also requires both. m_inInit keeps selectChoice() from clearing fields while code sets the
 * buttons.
 */
#include "printing/ui/PLPrintRangeSheetController.h"

#include "controls/PLPartwiseDateFormatter.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintView.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString rangeSheetStrings = QStringLiteral("PLPrintRangeSheetStrings");
const QString rangeErrorStrings = QStringLiteral("PLErrorStrings");
// The largest signed 64-bit value, 9223372036854775807, stored for an ID bound that has no usable
// value.
constexpr uint64_t rangeNoId = uint64_t(std::numeric_limits<int64_t>::max());

QString rangeText(const char* key)
{
    return PLLocalizedString(rangeSheetStrings, QString::fromLatin1(key));
}

// The value of an ID field: unsigned digits only (the validator lets nothing else in).
bool rangeIdValue(const QString& text, uint64_t* value)
{
    // On empty or unreadable text toULongLong() gives 0 and ok is false, so the value is
    // overwritten even then; callers must look at the answer, as 0 can also be typed.
    bool ok = false;
    *value = text.trimmed().toULongLong(&ok);
    return ok;
}

} // namespace

PLPrintRangeSheetController::PLPrintRangeSheetController(QWidget* window)
    : QDialog(window)
{
    m_inInit = true;
    setWindowModality(Qt::WindowModal);
    m_lblTitle = new QLabel(rangeText("SheetTitle"), this);
    m_rbDateRange = new QRadioButton(rangeText("BeginBetween"), this);
    m_dpBeginn = new PLDatePicker(this);
    m_dpFinish = new PLDatePicker(this);
    m_rbIdRange = new QRadioButton(rangeText("IDBetween"), this);
    m_edtRangeFrom = new QLineEdit(this);
    m_edtRangeTo = new QLineEdit(this);
    m_lblAnd1 = new QLabel(rangeText("and"), this);
    m_lblAnd2 = new QLabel(rangeText("and"), this);
    m_cbConstraintTimeline = new QCheckBox(rangeText("ConstraintTimeline"), this);
    m_lblConstraintTimelineDesc = new QLabel(rangeText("PLConstraintTimelineDescrition"), this);
    m_lblConstraintTimelineDesc->setWordWrap(true);
    m_btnOk = new QPushButton(rangeText("OK"), this);
    m_btnCancel = new QPushButton(rangeText("Cancel"), this);
    m_btnOk->setDefault(true);

    // Unsigned whole numbers only.
    for (QLineEdit* field : { m_edtRangeFrom, m_edtRangeTo }) {
        // Nineteen digits at most: the largest entry, 9999999999999999999, is below the unsigned
        // 64-bit limit of 18446744073709551615, so typed digits cannot overflow.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,19}")), field));
        field->installEventFilter(this);
    }
    // The date pickers run the check through a callback; the ID fields reach the same check
    // through eventFilter().
    for (PLDatePicker* field : { m_dpBeginn, m_dpFinish }) {
        field->setTextShouldEndEditing(
            [this, field](const QString& text) { return fieldShouldEndEditing(field, text); });
    }

    auto* grid = new QGridLayout;
    grid->addWidget(m_rbDateRange, 0, 0);
    grid->addWidget(m_dpBeginn, 0, 1);
    grid->addWidget(m_lblAnd1, 0, 2);
    grid->addWidget(m_dpFinish, 0, 3);
    grid->addWidget(m_rbIdRange, 1, 0);
    grid->addWidget(m_edtRangeFrom, 1, 1);
    grid->addWidget(m_lblAnd2, 1, 2);
    grid->addWidget(m_edtRangeTo, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    layout->addLayout(grid);
    layout->addWidget(m_cbConstraintTimeline);
    layout->addWidget(m_lblConstraintTimelineDesc);
    layout->addLayout(buttons);

    // The two buttons share a parent and exclude each other, so a change either way toggles this
    // one; connecting both would run selectChoice() twice.
    connect(m_rbDateRange, &QRadioButton::toggled, this, [this](bool) { selectChoice(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onCancelClicked(); });
    m_rbIdRange->setChecked(true);
    m_inInit = false;
}

PLPrintRangeSheetController::~PLPrintRangeSheetController() = default;

PLPrintRangeSheetController* PLPrintRangeSheetController::showForPrintView(PLPrintView* view, QWidget* window)
{
    if (!view || !window || !view->config())
        return nullptr;
    auto* sheet = new PLPrintRangeSheetController(window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setProps(view->config()->entriesPrintRangeProps());
    // The shared pointer keeps the settings alive while the sheet is open, since this method
    // returns at once.
    const std::shared_ptr<PLPrintInfo> settings = view->config();
    // Result 1 comes from onOKClicked(). Escape and closing the sheet end with 0, just as Cancel
    // does, so they post the notification too.
    connect(sheet, &QDialog::finished, sheet, [sheet, settings, view](int result) {
        if (result == 1)
            settings->setEntriesPrintRangeProps(sheet->props());
        else
            PLNotificationCenter::defaultCenter().post(PLEntriesPrintRangeDidCancelNotification, view);
    });
    sheet->open();
    return sheet;
}

void PLPrintRangeSheetController::setProps(const PLPrintEntriesRangeProps& props)
{
    m_inInit = true;
    m_props = props;
    const bool dates = props.printRange != PLPrintEntryRangeType::IdRange;
    m_rbDateRange->setChecked(dates);
    m_rbIdRange->setChecked(!dates);
    clearFields();
    if (dates) {
        // PLNoDate and 0 both count as no date here and leave the field as clearFields() left it,
        // empty.
        if (props.dateFrom != PLNoDate && props.dateFrom != 0)
            m_dpBeginn->setObjectValue(nsDateFromDateTime(props.dateFrom));
        if (props.dateTo != PLNoDate && props.dateTo != 0)
            m_dpFinish->setObjectValue(nsDateFromDateTime(props.dateTo));
    } else {
        m_edtRangeFrom->setText(QString::number(props.idFrom));
        m_edtRangeTo->setText(QString::number(props.idTo));
    }
    enableKind(dates);
    // The stored choice, so that OK keeps it.
    m_cbConstraintTimeline->setChecked(props.constrainTimeline);
    // The sheet may not be shown yet, as showForPrintView() calls this before open(), so the focus
    // is set 100 ms later, on the first field of the loaded kind.
    QWidget* first = dates ? static_cast<QWidget*>(m_dpBeginn) : m_edtRangeFrom;
    QPointer<QWidget> guarded(first);
    QTimer::singleShot(100, first, [guarded] {
        if (guarded)
            guarded->setFocus();
    });
    m_inInit = false;
}

void PLPrintRangeSheetController::clearFields()
{
    m_dpBeginn->setObjectValue(QVariant());
    m_dpFinish->setObjectValue(QVariant());
    m_edtRangeFrom->clear();
    m_edtRangeTo->clear();
}

void PLPrintRangeSheetController::enableKind(bool dates)
{
    m_dpBeginn->setEnabled(dates);
    m_dpFinish->setEnabled(dates);
    m_edtRangeFrom->setEnabled(!dates);
    m_edtRangeTo->setEnabled(!dates);
}

void PLPrintRangeSheetController::selectChoice()
{
    if (m_inInit)
        return;
    PLErrorPopover::sharedPopover()->closePopover();
    // Both kinds are emptied, so switching away and back does not bring the old bounds back.
    clearFields();
    const bool dates = m_rbDateRange->isChecked();
    // The fields are enabled before the focus moves, since a disabled widget cannot take it.
    enableKind(dates);
    (dates ? static_cast<QWidget*>(m_dpBeginn) : m_edtRangeFrom)->setFocus();
}

bool PLPrintRangeSheetController::isEmptyDate(const PLDatePicker* field, const QString& text) const
{
    return text.trimmed().isEmpty() || text == field->cell().formatter().placeHolderString();
}

void PLPrintRangeSheetController::showError(QWidget* field, const QString& message)
{
    PLErrorPopover::showRelativeToRect(QRectF(field->rect()), field, message);
}

// Compares the text being left with the other bound and refuses just a wrong order; equal bounds
// pass. Where either side is missing or unreadable there is nothing to compare, so the text is
// accepted and an error still showing is closed.
bool PLPrintRangeSheetController::fieldShouldEndEditing(QWidget* field, const QString& text)
{
    const auto refuse = [&](const char* key, const QString& other) {
        showError(field, PLLocalizedString(rangeErrorStrings, QString::fromLatin1(key)).arg(other));
        return false;
    };
    if (field == m_dpBeginn || field == m_dpFinish) {
        auto* edited = static_cast<PLDatePicker*>(field);
        PLDatePicker* other = field == m_dpBeginn ? m_dpFinish : m_dpBeginn;
        QVariant value;
        if (isEmptyDate(edited, text) || !other->dateValue().isValid()
            || !edited->cell().formatter().getObjectValue(&value, text, nullptr) || !value.toDateTime().isValid()) {
            PLErrorPopover::sharedPopover()->closePopover();
            return true;
        }
        const QDateTime date = value.toDateTime();
        if (field == m_dpBeginn && date > other->dateValue())
            return refuse("ValueSmallerThanValue", other->text());
        if (field == m_dpFinish && date < other->dateValue())
            return refuse("ValueGreaterThanValue", other->text());
        PLErrorPopover::sharedPopover()->closePopover();
        return true;
    }
    if (field == m_edtRangeFrom || field == m_edtRangeTo) {
        QLineEdit* other = field == m_edtRangeFrom ? m_edtRangeTo : m_edtRangeFrom;
        uint64_t value = 0;
        uint64_t bound = 0;
        if (!rangeIdValue(text, &value) || !rangeIdValue(other->text(), &bound)) {
            PLErrorPopover::sharedPopover()->closePopover();
            return true;
        }
        // With From 20 and To 10, leaving From is refused because 20 > 10, and the message is
        // given 10; leaving To is refused below because 10 < 20, and the message is given 20.
        if (field == m_edtRangeFrom && value > bound)
            return refuse("ValueSmallerThanValue", other->text());
        if (field == m_edtRangeTo && value < bound)
            return refuse("ValueGreaterThanValue", other->text());
    }
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}

bool PLPrintRangeSheetController::eventFilter(QObject* watched, QEvent* event)
{
    // An ID field's editing ends when it loses the focus or takes Return: a refused text keeps the focus.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (field == m_edtRangeFrom || field == m_edtRangeTo)) {
        const bool leaving = event->type() == QEvent::FocusOut
            || (event->type() == QEvent::KeyPress
                && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                    || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
        // A disabled field is skipped, so one that loses the focus because the other kind was
        // chosen is not pulled back.
        if (leaving && field->isEnabled() && !fieldShouldEndEditing(field, field->text())) {
            QPointer<QLineEdit> guarded(field);
            // The focus is still moving while FocusOut is delivered, so it is taken back once the
            // event loop runs again.
            QTimer::singleShot(0, field, [guarded] {
                if (guarded)
                    guarded->setFocus();
            });
            // A refused Return is swallowed, or it would go on to the dialog and press the default
            // OK button. FocusOut must still reach the line edit, which needs it to update itself.
            return event->type() == QEvent::KeyPress;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PLPrintRangeSheetController::onOKClicked()
{
    const bool dates = m_rbDateRange->isChecked();
    // The fields of the chosen kind must pass their checks as they stand.
    if (dates) {
        const QDateTime begin = m_dpBeginn->dateValue();
        const QDateTime finish = m_dpFinish->dateValue();
        if (begin.isValid() && finish.isValid() && begin > finish) {
            showError(m_dpBeginn,
                PLLocalizedString(rangeErrorStrings, QStringLiteral("ValueSmallerThanValue")).arg(m_dpFinish->text()));
            return;
        }
    } else {
        for (QLineEdit* field : { m_edtRangeFrom, m_edtRangeTo }) {
            if (!fieldShouldEndEditing(field, field->text()))
                return;
        }
    }
    // The focus moves before the required checks because an ID field left here runs its own check,
    // which closes the popover and would take a message already shown with it.
    m_btnOk->setFocus();
    const QString required = PLLocalizedString(rangeErrorStrings, QStringLiteral("ValueNotEmpty"));
    // Filled apart from m_props, so a refused OK leaves props() with the loaded range.
    PLPrintEntriesRangeProps props;
    props.constrainTimeline = m_cbConstraintTimeline->isChecked();
    if (dates) {
        for (PLDatePicker* field : { m_dpBeginn, m_dpFinish }) {
            if (!field->dateValue().isValid()) {
                showError(field, required);
                return;
            }
        }
        props.printRange = PLPrintEntryRangeType::DateRange;
        props.dateFrom = dateTimeFromNSDate(m_dpBeginn->dateValue());
        props.dateTo = dateTimeFromNSDate(m_dpFinish->dateValue());
        // The IDs of a date range are set to no value, so bounds of the other kind are not carried
        // along; an ID range does the same with its dates.
        props.idFrom = props.idTo = rangeNoId;
    } else {
        for (QLineEdit* field : { m_edtRangeFrom, m_edtRangeTo }) {
            if (field->text().trimmed().isEmpty()) {
                showError(field, required);
                return;
            }
        }
        props.printRange = PLPrintEntryRangeType::IdRange;
        props.dateFrom = props.dateTo = PLNoDate;
        // Failed parsing leaves 0 in the bound, which would pass for a typed 0, so it is replaced.
        if (!rangeIdValue(m_edtRangeFrom->text(), &props.idFrom))
            props.idFrom = rangeNoId;
        if (!rangeIdValue(m_edtRangeTo->text(), &props.idTo))
            props.idTo = rangeNoId;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    // Set before done(), which emits finished at once; the handler then reads props().
    m_props = props;
    done(1);
}

void PLPrintRangeSheetController::onCancelClicked()
{
    PLErrorPopover::sharedPopover()->closePopover();
    done(0);
}
