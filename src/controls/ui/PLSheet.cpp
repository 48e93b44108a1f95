/*
 * Runs a window-modal dialog from opening to end, and gives the application's dialogs a common
 * Escape behaviour. beginSheet stores the completion and opens the dialog; endSheet calls done,
 * whose finished signal runs the completion and schedules the deletion. A filter on the
 * application object sees key presses before their targets, lets the focused control have Escape
 * first and then rejects the dialog. For a sheet that rejection arrives at cancelSheet.
 */
#include "controls/ui/PLSheet.h"

#include "controls/ui/PLDatePicker.h"
#include "platform/PLLocalizedString.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

namespace {

const char* const keepsEscapeProperty = "plKeepsEscape";

/// See `PLSheet::installEscapeCancelsDialogs`.
class PLDialogEscapeFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The sendEvent below passes through this filter again; the flag lets that second pass
        // reach the control instead of recursing.
        if (m_delivering || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, but Escape with Shift, Control or another modifier goes on
        // as an ordinary key.
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // The key's first delivery, to the control with the keyboard; the dialog itself handles its own.
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || control != control->window()->focusWidget())
            return false;
        // A guarded pointer, because handling the key may delete the dialog before it is looked at
        // again below.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(control->window());
        // A message box knows its own Escape button.
        if (!dialog || dialog == control || !dialog->isVisible() || qobject_cast<QMessageBox*>(dialog))
            return false;
        if (const auto* picker = dynamic_cast<const PLDatePicker*>(control); picker && picker->isPopoverShown())
            return false;
        // An edit in place keeps the key for its own end: a marked control, or the editor of a list's item.
        for (const QWidget* widget = control; widget && widget != dialog; widget = widget->parentWidget()) {
            // An item's editor lies inside its view, so a view among the ancestors means an edit
            // in place. A view that has the keyboard itself does not count, so Escape in a plain
            // list still cancels the dialog.
            if (widget->property(keepsEscapeProperty).toBool()
                || (widget != control && qobject_cast<const QAbstractItemView*>(widget)))
                return false;
        }
        m_delivering = true;
        QCoreApplication::sendEvent(control, event);
        m_delivering = false;
        if (dialog && dialog->isVisible())
            dialog->reject();
        // The control has already had the key through sendEvent, so returning true stops a second
        // delivery.
        return true;
    }

private:
    bool m_delivering = false;
};

} // namespace

void PLSheet::installEscapeCancelsDialogs()
{
    // The filter is a child of the application object and dies with it; the guarded pointer then
    // turns null rather than dangling.
    static QPointer<PLDialogEscapeFilter> filter;
    if (filter || !qApp)
        return;
    filter = new PLDialogEscapeFilter(qApp);
    qApp->installEventFilter(filter);
}

void PLSheet::setKeepsEscape(QWidget* control)
{
    if (control)
        control->setProperty(keepsEscapeProperty, true);
}

PLSheet::PLSheet(QWidget* onWindow)
    : QDialog(onWindow)
    , m_onWindow(onWindow)
{
    installEscapeCancelsDialogs();
    setWindowModality(Qt::WindowModal);
    connect(this, &QDialog::finished, this, [this](int result) {
        if (m_completion) {
            // The completion may end the window's other work; it runs once.
            Completion completion = std::move(m_completion);
            m_completion = nullptr;
            completion(result);
        }
        deleteLater();
    });
}

void PLSheet::beginSheet(Completion completion)
{
    m_completion = std::move(completion);
    open();
}

void PLSheet::endSheet(int returnCode)
{
    if (m_ended)
        return;
    // Set before done, which runs the completion: a completion that calls endSheet again returns
    // at the check above.
    m_ended = true;
    done(returnCode);
}

// Both date and message may be null when the caller needs only the answer. A refusal leaves date
// untouched.
bool PLSheet::readSheetDate(const PLDatePicker* picker, const QString& text, QDateTime* date, QString* message)
{
    const auto refuse = [message](const QString& text) {
        if (message)
            *message = text;
        return false;
    };
    const PLPartwiseDateFormatter& formatter = picker->cell().formatter();
    if (text.trimmed().isEmpty() || text == formatter.placeHolderString())
        return refuse(PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
    QVariant value;
    QString error;
    if (!formatter.getObjectValue(&value, text, &error))
        return refuse(error);
    if (!value.isValid() || !value.toDateTime().isValid())
        return refuse(PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotDate")));
    if (date)
        *date = value.toDateTime();
    return true;
}
