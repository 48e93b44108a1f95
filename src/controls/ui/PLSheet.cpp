#include "controls/ui/PLSheet.h"

#include "controls/ui/PLDatePicker.h"
#include "platform/PLLocalizedString.h"

PLSheet::PLSheet(QWidget* onWindow)
    : QDialog(onWindow)
    , m_onWindow(onWindow)
{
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
    m_ended = true;
    done(returnCode);
}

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
