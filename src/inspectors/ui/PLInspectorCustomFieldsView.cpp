/*
 * Builds one row per custom field and carries values both ways between the fields and their
 * controls. showEntries asks for the entries' fields and passes them to showFields, which rebuilds
 * the rows if the list changed and then fills in the values. Typed texts come back through
 * commitRow, which parses them first, while check boxes and date pickers call write directly; both
 * ways end at the writer. While m_filling is set, control signals are not taken as edits. The
 * callbacks must be in place before the first showEntries, because the first rebuild already runs
 * them.
 */
#include "inspectors/ui/PLInspectorCustomFieldsView.h"

#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
#include "inspectors/ui/PLInspectorRowView.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString customFieldsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QString::fromLatin1(key));
}

QString customFieldsMultipleText()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple"));
}

bool isDateType(PLCustomCellType type)
{
    return type == PLCustomCellType::Date;
}

// The line edit that holds the typed text of a control; null for a check box.
QLineEdit* textFieldOf(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

} // namespace

PLInspectorCustomFieldsView::PLInspectorCustomFieldsView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// The section starts hidden and 8 high, the padding without any rows; showEntries shows it once
// there are fields. The caller may pass null for view if it needs only the section.
PLCollapseableHeaderViewController* PLInspectorCustomFieldsView::createSection(QWidget* page, const QString& title,
    const QString& defaultsKey, Writer writer, std::function<void()> rowsChanged,
    std::function<QList<QWidget*>()> pageKeyLoop, PLInspectorCustomFieldsView** view)
{
    auto* fields = new PLInspectorCustomFieldsView(page);
    auto* section = new PLCollapseableHeaderViewController(fields, nullptr, page);
    section->setTitle(title);
    section->setUserDefaultsKey(defaultsKey);
    section->setContainerHeight(8);
    section->view()->hide();
    fields->m_section = section;
    fields->m_writer = std::move(writer);
    fields->m_pageKeyLoop = std::move(pageKeyLoop);
    // Runs at the end of each rebuild, when the new rows can be measured: a size hint of 60 gives
    // a container height of 68. The new controls are not yet in the page's tab order, so the whole
    // chain is set again. With page controls A and B and fields X and Y, the pairs are A-B, B-X
    // and X-Y.
    fields->m_rowsChanged = [fields, section, rowsChanged = std::move(rowsChanged)] {
        fields->adjustSize();
        section->setContainerHeight(fields->sizeHint().height() + 8);
        if (rowsChanged)
            rowsChanged();
        QList<QWidget*> loop = fields->m_pageKeyLoop ? fields->m_pageKeyLoop() : QList<QWidget*>();
        loop += fields->keyLoopControls();
        for (qsizetype i = 1; i < loop.size(); ++i)
            QWidget::setTabOrder(loop.at(i - 1), loop.at(i));
    };
    if (view)
        *view = fields;
    return section;
}

// Without a project the rows and the section's visibility stay as they were.
void PLInspectorCustomFieldsView::showEntries(
    PLProject* project, PLEntryType type, const QList<const PLEntry*>& entries)
{
    if (!project)
        return;
    showFields(project, PLInspectorCustomFields::fieldsForEntries(*project, type, entries));
    if (m_section)
        m_section->view()->setVisible(!isEmpty());
}

void PLInspectorCustomFieldsView::showFields(PLProject* project, const QList<PLInspectorCustomField>& fields)
{
    m_project = project;
    // The rows can stay if the count, the columns (compared by pointer) and the captions match in
    // the same order. A mere change of values then keeps the controls, and with them the keyboard
    // focus.
    bool sameRows = fields.size() == m_fields.size();
    for (qsizetype i = 0; i < fields.size() && sameRows; ++i) {
        const PLInspectorCustomField& now = fields.at(i);
        const PLInspectorCustomField& before = m_fields.at(i);
        sameRows = now.column == before.column && now.caption == before.caption;
    }
    m_fields = fields;
    if (!sameRows || !m_rows)
        rebuild();
    // Putting values into the controls may set off their signals; the flag keeps commitRow and the
    // control handlers from writing those values back as edits.
    m_filling = true;
    for (qsizetype i = 0; i < m_rowControls.size() && i < m_fields.size(); ++i)
        showRowValue(m_rowControls[i], m_fields.at(i));
    m_filling = false;
}

// Makes the rows without their values: showFields fills them right afterwards, and until then each
// shownText is empty.
void PLInspectorCustomFieldsView::rebuild()
{
    if (m_rows) {
        // The controls may be in the middle of a signal of their own: they go once it has returned.
        m_rows->hide();
        // Detaching takes the old rows out of this view's layout at once, so they do not count in
        // the height measured below.
        m_rows->setParent(nullptr);
        m_rows->deleteLater();
    }
    // Once the list is cleared, a late signal from an old control finds no row through
    // rowOfControl and does nothing. This is why the handlers look their row up each time instead
    // of keeping a pointer to it.
    m_rowControls.clear();
    m_rows = new PLInspectorOutlineView(this);
    layout()->addWidget(m_rows);
    for (const PLInspectorCustomField& field : m_fields) {
        const QString identifier = field.column->identifier();
        PLInspectorRowView* row = m_rows->addFieldRow(customFieldsText("CustomFieldCaption").arg(field.caption));
        row->setToolTip(field.column->localizedTitle());
        QWidget* control = nullptr;
        // The outline code is tested before the type, so such a field gets the pop-up list
        // whatever its type is.
        if (field.outlineCode) {
            auto* combo = new QComboBox(m_rows);
            // This has to come first: the combo box has a line edit and a completer only once it
            // is editable.
            combo->setEditable(true);
            // A typed text that is committed with Return must not become a new item, since the
            // items mirror the codes of the lookup table.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->addItems(PLInspectorCustomFields::popupCodes(*field.column));
            combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
            combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
            combo->completer()->setFilterMode(Qt::MatchStartsWith);
            connect(combo, &QComboBox::activated, this, [this, combo] {
                if (Row* r = rowOfControl(combo))
                    commitRow(*r);
            });
            connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, combo] {
                if (Row* r = rowOfControl(combo))
                    commitRow(*r);
            });
            combo->lineEdit()->installEventFilter(this);
            control = combo;
        } else if (field.type == PLCustomCellType::Flag) {
            auto* box = new QCheckBox(m_rows);
            connect(box, &QCheckBox::clicked, this, [this, box, identifier] {
                if (m_filling)
                    return;
                // A click on a box with mixed values turns it from partially checked to checked.
                // Dropping the third state here makes the following clicks switch between checked
                // and unchecked only.
                box->setTristate(false);
                write(box->checkState() == Qt::Checked, identifier);
            });
            control = box;
        } else if (isDateType(field.type)) {
            auto* picker = new PLDatePicker(m_rows);
            picker->setAction([this, picker, identifier] {
                if (m_filling)
                    return;
                Row* r = rowOfControl(picker);
                // The picker's action can run without a change of the date; a text equal to the
                // one shown writes nothing.
                if (!r || picker->text() == r->shownText)
                    return;
                write(picker->objectValue(), identifier);
            });
            control = picker;
        } else {
            auto* edit = new QLineEdit(m_rows);
            connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
                if (Row* r = rowOfControl(edit))
                    commitRow(*r);
            });
            edit->installEventFilter(this);
            control = edit;
        }
        control->setObjectName(identifier);
        row->dataView()->addControl(control, 1);
        m_rowControls.append(Row { identifier, control, QString() });
    }
    m_rows->buildKeyLoop();
    // A layout leaves hidden widgets out of its size hint, so the rows must be shown before the
    // callback measures them.
    m_rows->show();
    if (m_rowsChanged)
        m_rowsChanged();
}

// A field without a value stands for a selection whose entries differ, and each kind of control
// shows that in its own way. For controls with text, shownText is set to what is now displayed,
// the base against which later edits are compared.
void PLInspectorCustomFieldsView::showRowValue(Row& row, const PLInspectorCustomField& field)
{
    const bool mixed = !field.value.has_value();
    if (auto* box = qobject_cast<QCheckBox*>(row.control)) {
        const QSignalBlocker blocker(box);
        box->setTristate(mixed);
        box->setCheckState(mixed ? Qt::PartiallyChecked : (field.value->toBool() ? Qt::Checked : Qt::Unchecked));
        return;
    }
    if (auto* picker = dynamic_cast<PLDatePicker*>(row.control)) {
        picker->setObjectValue(mixed ? QVariant() : *field.value);
        picker->setIsMultiple(mixed);
        // The picker formats the date itself, so the text is read back from it after both calls.
        row.shownText = picker->text();
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(row.control)) {
        const QSignalBlocker blocker(combo);
        const QStringList codes = PLInspectorCustomFields::popupCodes(*field.column);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        // The items are replaced only if the codes differ, which spares an unchanged list the
        // refill.
        if (items != codes) {
            combo->clear();
            combo->addItems(codes);
        }
        // A text that is not among the codes gives −1, so no item is selected. With codes A and B,
        // the text B selects index 1 and the text C selects nothing, yet C still appears through
        // setText below. That call must come after setCurrentIndex, which changes the line edit's
        // text.
        const int index = mixed ? -1 : int(codes.indexOf(field.text));
        combo->setCurrentIndex(index);
    }
    QLineEdit* edit = textFieldOf(row.control);
    if (!edit)
        return;
    edit->setText(field.text);
    // As a placeholder, the word for multiple values is not part of the field's text, so commitRow
    // cannot read it as input.
    edit->setPlaceholderText(mixed ? customFieldsMultipleText() : QString());
    edit->setModified(false);
    row.shownText = field.text;
}

// True means that nothing stands in the way of leaving the row, which includes an unchanged text.
// Suppose 5 is shown and the typed text is refused: the result is false and shownText stays 5, so
// the next attempt checks the typed text again, while typing 5 again passes without a write.
bool PLInspectorCustomFieldsView::commitRow(Row& row)
{
    if (m_filling || !m_project)
        return true;
    QLineEdit* edit = textFieldOf(row.control);
    // Check boxes have no text to read, and date pickers write through their own action.
    if (!edit || dynamic_cast<PLDatePicker*>(row.control))
        return true;
    const QString text = edit->text();
    if (text == row.shownText)
        return true;
    const PLInspectorCustomField* field = fieldOfColumn(row.column);
    if (!field)
        return true;
    QVariant value;
    QString message;
    if (!PLInspectorCustomFields::valueForText(*m_project, *field->column, text, &value, &message)) {
        if (!message.isEmpty())
            PLErrorPopover::showRelativeToRect(QRectF(row.control->rect()), row.control, message);
        QApplication::beep();
        return false;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    // The same text typed again (or a second signal of one gesture) writes nothing.
    row.shownText = text;
    write(value, row.column);
    return true;
}

void PLInspectorCustomFieldsView::write(const QVariant& value, const QString& column)
{
    if (m_writer)
        m_writer(value, column);
}

// Works from top to bottom and stops at the first refusal; changed rows above that one have
// already been written by then.
bool PLInspectorCustomFieldsView::commitAll()
{
    for (Row& row : m_rowControls) {
        if (!commitRow(row)) {
            row.control->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

bool PLInspectorCustomFieldsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        QObject* control = watched;
        // The line edit of a pop-up list stands for its list.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && qobject_cast<QComboBox*>(edit->parentWidget()))
            control = edit->parentWidget();
        auto* focusEvent = static_cast<QFocusEvent*>(event);
        // Opening the list or its completion moves the focus only for a moment.
        const bool popup = focusEvent->reason() == Qt::PopupFocusReason;
        if (Row* row = rowOfControl(control); row && !popup && !commitRow(*row)) {
            QPointer<QWidget> field(row->control);
            // The focus is still moving while this event is handled, so it is set back from the
            // event loop. The rows may be replaced before that, hence the guarded pointer.
            QTimer::singleShot(0, this, [field] {
                if (field)
                    field->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    // The event is passed on in either case, so the control still does its own work on losing the
    // focus.
    return QWidget::eventFilter(watched, event);
}

// The pointer leads into m_rowControls and holds only until the next rebuild.
PLInspectorCustomFieldsView::Row* PLInspectorCustomFieldsView::rowOfControl(const QObject* control)
{
    for (Row& row : m_rowControls) {
        if (row.control == control)
            return &row;
    }
    return nullptr;
}

// The pointer leads into m_fields and holds only until showFields replaces the list.
const PLInspectorCustomField* PLInspectorCustomFieldsView::fieldOfColumn(const QString& column) const
{
    for (const PLInspectorCustomField& field : m_fields) {
        if (field.column->identifier() == column)
            return &field;
    }
    return nullptr;
}

QList<QWidget*> PLInspectorCustomFieldsView::keyLoopControls() const
{
    QList<QWidget*> controls;
    for (const Row& row : m_rowControls)
        controls.append(row.control);
    return controls;
}

QWidget* PLInspectorCustomFieldsView::controlForColumn(const QString& identifier) const
{
    for (const Row& row : m_rowControls) {
        if (row.column == identifier)
            return row.control;
    }
    return nullptr;
}
