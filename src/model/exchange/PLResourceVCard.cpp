#include "foundation/PLTextEscaping.h"
#include "model/resources/PLResource.h"
#include "platform/PLVCardText.h"

#include <QStringList>

// A resource as a vCard (version 3.0) and back: name, e-mail, telephone and postal address travel, for the
// contacts picker, dropped cards and the pasteboard.

namespace {

/// Cards of people are a few hundred bytes; anything far larger is not a contact card.
constexpr qsizetype MaximumVCardLength = 256 * 1024;

QString trimmedVCardValue(const QString& value)
{
    qsizetype begin = 0;
    qsizetype end = value.size();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (begin < end && isBlank(value.at(begin)))
        ++begin;
    while (end > begin && isBlank(value.at(end - 1)))
        --end;
    return value.mid(begin, end - begin);
}

/// The whole value unescaped, semicolons included.
QString vCardText(const QString& value)
{
    return vCardValueFields(value).join(QLatin1Char(';'));
}

QString vCardField(const QStringList& fields, qsizetype index)
{
    return index < fields.size() ? trimmedVCardValue(fields.at(index)) : QString();
}

/// The number of a TEL line: version 4 cards may give it as a tel: address.
QString vCardPhoneNumber(const QString& value)
{
    const QString number = trimmedVCardValue(vCardText(value));
    const QLatin1String scheme("tel:");
    return number.startsWith(scheme, Qt::CaseInsensitive) ? trimmedVCardValue(number.mid(scheme.size())) : number;
}

} // namespace

QString PLResource::vCardRepresentation() const
{
    QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    card += QStringLiteral("FN:") + vCardEscapedString(m_name) + QStringLiteral("\r\n");
    if (!m_emailAddress.isNull())
        card += QStringLiteral("EMAIL:") + vCardEscapedString(m_emailAddress) + QStringLiteral("\r\n");
    // Post-office box, extended address and region stay empty; the country field only when there is one.
    const auto field = [](const QString& value) {
        return QLatin1Char(';') + (value.isEmpty() ? QString() : vCardEscapedString(value));
    };
    QString address = QStringLiteral(";") + field(m_street) + field(m_city) + QStringLiteral(";") + field(m_zip);
    if (!m_country.isEmpty())
        address += field(m_country);
    for (const QChar c : std::as_const(address)) {
        if (c != u';') {
            card += QStringLiteral("ADR:") + address + QStringLiteral("\r\n");
            break;
        }
    }
    card += QStringLiteral("END:VCARD");
    return card;
}

std::shared_ptr<PLResource> PLResource::resourceWithProjectVCardData(PLProject* project, const QString& vCardData)
{
    if (vCardData.isEmpty() || vCardData.size() > MaximumVCardLength
        || !vCardData.contains(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive))
        return nullptr;
    auto resource = resourceWithProject(project);
    // A card's person is a resource with data, as one typed into the sheet.
    resource->setIsNull(false);
    bool nameFromN = false;
    bool emailTaken = false;
    bool phoneTaken = false;
    bool company = false;
    QString organisation;
    for (const QString& line : unfoldedVCardLines(vCardData)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // The value runs to the end of the line: addresses and names may hold colons.
        const QString value = colon < 0 ? QString() : line.mid(colon + 1);
        const auto startsWith = [&line](const char* prefix) { return line.startsWith(QLatin1String(prefix)); };
        if (startsWith("FN:")) {
            if (!nameFromN)
                resource->setName(trimmedVCardValue(vCardText(value)));
        } else if (startsWith("N;") || startsWith("N:")) {
            const QStringList fields = vCardValueFields(value);
            resource->setName(trimmedVCardValue(vCardField(fields, 1) + QLatin1Char(' ') + vCardField(fields, 0)));
            nameFromN = true;
        } else if (startsWith("EMAIL;") || startsWith("EMAIL:")) {
            // Plain EMAIL lines count too: they are what our own cards hold.
            if (!emailTaken && colon >= 0)
                resource->setEmailAddress(trimmedVCardValue(vCardText(value)));
            emailTaken = emailTaken || colon >= 0;
        } else if (startsWith("TEL;") || startsWith("TEL:")) {
            if (!phoneTaken && colon >= 0)
                resource->setPhone(vCardPhoneNumber(value));
            phoneTaken = phoneTaken || colon >= 0;
        } else if (startsWith("ADR;") || startsWith("ADR:")) {
            const QStringList fields = vCardValueFields(value);
            resource->setStreet(vCardField(fields, 2));
            resource->setCity(vCardField(fields, 3));
            resource->setZip(vCardField(fields, 5));
            resource->setCountry(vCardField(fields, 6));
        } else if (startsWith("X-ABShowAs:COMPANY")) {
            company = true;
        } else if (startsWith("ORG:")) {
            organisation = vCardValueFields(value).value(0);
        }
    }
    if (company && !organisation.isEmpty())
        resource->setName(organisation);
    return resource;
}
