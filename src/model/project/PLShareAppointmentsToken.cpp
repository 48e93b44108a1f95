/*
 * Converts the parts of an appointment title between tokens and three stored forms: title-field
 * strings, JSON for the pasteboard and archive entries. Each form keeps only the identifier of a
 * token's column, so reading looks the column up again through taskColumn, in the given catalogue
 * or in the built-in task columns. The forms treat a column that is not found differently: a title
 * field then yields no token, while JSON and archives yield a token without a column. Such a token
 * has an empty title field and drops out when the layout is turned back into strings.
 */
#include "model/project/PLShareAppointmentsToken.h"

#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace {

// The JSON form and the archive share these keys, so renaming one affects both.
const QString TitleKey = QStringLiteral("PLTokenTitle");
const QString TypeKey = QStringLiteral("PLTokenType");
const QString ObjectKey = QStringLiteral("PLTokenObject");

} // namespace

PLShareAppointmentsToken::PLShareAppointmentsToken(
    const QString& title, int32_t type, PLColumnDescriptionPtr representedObject)
    : m_tokenType(type)
    , m_title(title)
    , m_representedObject(std::move(representedObject))
{ }

std::shared_ptr<PLShareAppointmentsToken> PLShareAppointmentsToken::tokenWithTitle(
    const QString& title, int32_t type, PLColumnDescriptionPtr representedObject)
{
    return std::make_shared<PLShareAppointmentsToken>(title, type, std::move(representedObject));
}

QString PLShareAppointmentsToken::pasteboardType()
{
    return QStringLiteral("application/x-plenko.share-appointments-token");
}

// A type outside the three known ones, such as the 0 of a default-constructed token, shows an
// empty caption.
QString PLShareAppointmentsToken::caption() const
{
    switch (m_tokenType) {
    case TaskField:
    case Text:
        return m_title;
    case SummaryField:
        return QStringLiteral("∑ %1").arg(m_title);
    default:
        return {};
    }
}

// A summary token for the column "A" gives "%2%A". A field token without a column gives an empty
// string, because a marker alone would name no column. A text token always has at least its
// marker: an empty title gives "%3%", which is not empty and therefore stays in the layout.
QString PLShareAppointmentsToken::titleField() const
{
    switch (m_tokenType) {
    case TaskField:
        return m_representedObject ? PLShareAppointmentsOptions::taskFieldMarker() + m_representedObject->identifier()
                                   : QString();
    case SummaryField:
        return m_representedObject
            ? PLShareAppointmentsOptions::summaryFieldMarker() + m_representedObject->identifier()
            : QString();
    case Text:
        return PLShareAppointmentsOptions::textMarker() + m_title;
    default:
        return {};
    }
}

// Returns null for an unknown identifier. A given catalogue decides alone: when it lacks the
// column, the built-in maps are not tried.
PLColumnDescriptionPtr PLShareAppointmentsToken::taskColumn(const QString& identifier, const PLGridColumn* catalogue)
{
    if (catalogue)
        return catalogue->columnWithIdentifier(identifier);
    // Without a project the columns of the task catalogue's kind: the standard ones first, then the custom
    // fields. Made once: a description per lookup would cost a catalogue per token.
    static const PLColumnDescriptionMap standard = PLGridTaskColumns::gridClass().standardColumns();
    static const PLColumnDescriptionMap custom = PLGridTaskColumns::gridClass().customColumns();
    // A standard column wins over a custom one with the same identifier.
    if (PLColumnDescriptionPtr column = standard.value(identifier))
        return column;
    return custom.value(identifier);
}

// Reverses titleField: "%2%A" is split into the type SummaryField and the identifier "A", which is
// then looked up. A string without a known marker gives null.
std::shared_ptr<PLShareAppointmentsToken> PLShareAppointmentsToken::tokenWithTitleField(
    const QString& field, const PLGridColumn* catalogue)
{
    const QString content = field.mid(PLShareAppointmentsOptions::textMarker().size());
    // Text is settled first because it needs no column; its content becomes the title unchanged,
    // even when empty.
    if (field.startsWith(PLShareAppointmentsOptions::textMarker()))
        return tokenWithTitle(content, Text, nullptr);
    int32_t type = 0;
    if (field.startsWith(PLShareAppointmentsOptions::taskFieldMarker()))
        type = TaskField;
    else if (field.startsWith(PLShareAppointmentsOptions::summaryFieldMarker()))
        type = SummaryField;
    else
        return nullptr;
    PLColumnDescriptionPtr column = taskColumn(content, catalogue);
    if (!column)
        return nullptr;
    // The string holds no caption, so the title comes from the column found now.
    return tokenWithTitle(column->caption(), type, column);
}

// Fields that give no token are left out, so the result can be shorter than the input, and
// converting it back loses those fields.
QList<std::shared_ptr<PLShareAppointmentsToken>> PLShareAppointmentsToken::tokensWithTitleFields(
    const QStringList& fields, const PLGridColumn* catalogue)
{
    QList<std::shared_ptr<PLShareAppointmentsToken>> tokens;
    for (const QString& field : fields) {
        if (auto token = tokenWithTitleField(field, catalogue))
            tokens.append(std::move(token));
    }
    return tokens;
}

QStringList PLShareAppointmentsToken::titleFieldsWithTokens(
    const QList<std::shared_ptr<PLShareAppointmentsToken>>& tokens)
{
    QStringList fields;
    for (const auto& token : tokens) {
        // Null tokens are treated like tokens that contribute nothing.
        const QString field = token ? token->titleField() : QString();
        if (!field.isEmpty())
            fields.append(field);
    }
    return fields;
}

namespace {

QJsonObject propertyListOfToken(const PLShareAppointmentsToken& token)
{
    QJsonObject object;
    object.insert(TitleKey, token.title());
    object.insert(TypeKey, token.tokenType());
    // A text token writes null here even if a column was set on it, which matches the reader,
    // where text tokens get no column.
    const bool hasColumn = token.tokenType() != PLShareAppointmentsToken::Text && token.representedObject();
    object.insert(ObjectKey, hasColumn ? QJsonValue(token.representedObject()->identifier()) : QJsonValue());
    return object;
}

// The lookup arrives as a function pointer because taskColumn is private to the class and this
// free function cannot name it.
std::shared_ptr<PLShareAppointmentsToken> tokenOfPropertyList(const QJsonObject& object,
    PLColumnDescriptionPtr (*lookup)(const QString&, const PLGridColumn*), const PLGridColumn* catalogue)
{
    // JSON has a single number type, which Qt reports as double. Both title and type are required;
    // the object key may be missing or null.
    if (!object.value(TitleKey).isString() || !object.value(TypeKey).isDouble())
        return nullptr;
    // The type number is taken without a range check; with an unknown one, caption and titleField
    // are empty.
    auto token = PLShareAppointmentsToken::tokenWithTitle(
        object.value(TitleKey).toString(), int32_t(object.value(TypeKey).toInt()), nullptr);
    // If the lookup finds nothing, the token is still returned with its stored title but without a
    // column.
    if (token->tokenType() != PLShareAppointmentsToken::Text && object.value(ObjectKey).isString())
        token->setRepresentedObject(lookup(object.value(ObjectKey).toString(), catalogue));
    return token;
}

} // namespace

QByteArray PLShareAppointmentsToken::pasteboardPropertyList() const
{
    return QJsonDocument(propertyListOfToken(*this)).toJson(QJsonDocument::Compact);
}

std::shared_ptr<PLShareAppointmentsToken> PLShareAppointmentsToken::tokenWithPasteboardPropertyList(
    const QByteArray& data, const PLGridColumn* catalogue)
{
    // Data that cannot be parsed gives a null document, which is not an object, so the answer is
    // null. An array is refused here too; readTokensFromMimeData handles lists.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    return document.isObject() ? tokenOfPropertyList(document.object(), &taskColumn, catalogue) : nullptr;
}

bool PLShareAppointmentsToken::writeTokensToMimeData(
    const QList<std::shared_ptr<PLShareAppointmentsToken>>& tokens, QMimeData& mimeData)
{
    QJsonArray list;
    for (const auto& token : tokens) {
        if (token)
            list.append(propertyListOfToken(*token));
    }
    // This test precedes the clearing, so with no tokens to write the mime data keeps its
    // contents.
    if (list.isEmpty())
        return false;
    // Clearing removes other formats as well, leaving the token list as the sole content.
    mimeData.clear();
    mimeData.setData(pasteboardType(), QJsonDocument(list).toJson(QJsonDocument::Compact));
    return true;
}

QList<std::shared_ptr<PLShareAppointmentsToken>> PLShareAppointmentsToken::readTokensFromMimeData(
    const QMimeData& mimeData, const PLGridColumn* catalogue)
{
    QList<std::shared_ptr<PLShareAppointmentsToken>> tokens;
    if (!mimeData.hasFormat(pasteboardType()))
        return tokens;
    const QJsonDocument document = QJsonDocument::fromJson(mimeData.data(pasteboardType()));
    QJsonArray list = document.isArray() ? document.array() : QJsonArray();
    // A single object, the form pasteboardPropertyList writes, is read as a list of one.
    if (document.isObject())
        list.append(document.object());
    // The const view keeps the loop from detaching, and so copying, the shared array.
    for (const QJsonValue& value : std::as_const(list)) {
        if (auto token = value.isObject() ? tokenOfPropertyList(value.toObject(), &taskColumn, catalogue) : nullptr)
            tokens.append(std::move(token));
    }
    return tokens;
}

void PLShareAppointmentsToken::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(QVariant(m_title), TitleKey);
    coder.encodeInt32(m_tokenType, TypeKey);
    // Text tokens write no object entry. A field token without a column writes a null value, which
    // initWithCoder reads as no column.
    if (m_tokenType != Text)
        coder.encodeObject(m_representedObject ? QVariant(m_representedObject->identifier()) : QVariant(), ObjectKey);
}

bool PLShareAppointmentsToken::initWithCoder(PLArchiveReader& coder)
{
    m_title = coder.decodeString(TitleKey);
    m_tokenType = coder.decodeInt32(TypeKey);
    // Reset first, so that a reused token does not keep its old column when the archive holds text
    // or an unknown identifier.
    m_representedObject.reset();
    if (m_tokenType != Text) {
        const QVariant identifier = coder.decodeObject(ObjectKey);
        if (identifier.typeId() == QMetaType::QString)
            m_representedObject = taskColumn(identifier.toString(), nullptr);
    }
    return true;
}

void PLShareAppointmentsToken::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLShareAppointmentsToken>(className());
}
