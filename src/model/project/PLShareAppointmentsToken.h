#pragma once

#include "grid/columns/PLColumnDescription.h"
#include "platform/PLCoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class PLGridColumn;
class QMimeData;

/// One element of the title layout of shared appointments: a field of the task, a field of its summary task,
/// or plain text. The sharing sheet edits the layout as these tokens and turns them into title-field strings.
class PLShareAppointmentsToken : public PLCoding
{
public:
    enum Type : int32_t { TaskField = 1, SummaryField = 2, Text = 3 };

    PLShareAppointmentsToken() = default;
    PLShareAppointmentsToken(const QString& title, int32_t type, PLColumnDescriptionPtr representedObject);
    static std::shared_ptr<PLShareAppointmentsToken> tokenWithTitle(
        const QString& title, int32_t type, PLColumnDescriptionPtr representedObject);

    static QString className() { return QStringLiteral("PLShareAppointmentsToken"); }
    static void registerArchiveClass();
    /// The pasteboard type of tokens, in the application's namespace.
    static QString pasteboardType();

    int32_t tokenType() const { return m_tokenType; }
    void setTokenType(int32_t type) { m_tokenType = type; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    /// The task column of field tokens; none for text (and for a field whose column is gone).
    const PLColumnDescriptionPtr& representedObject() const { return m_representedObject; }
    void setRepresentedObject(PLColumnDescriptionPtr column) { m_representedObject = std::move(column); }
    /// The text shown in the token: the title, behind a sum sign for a summary-task field.
    QString caption() const;

    /// The title-field string of the token; empty for a token that contributes nothing (which is dropped).
    QString titleField() const;
    /// The token of a title-field string, its column found in the catalogue (the standard and custom task
    /// columns when none is given); none for a field whose column the catalogue does not know.
    static std::shared_ptr<PLShareAppointmentsToken> tokenWithTitleField(
        const QString& field, const PLGridColumn* catalogue);
    static QList<std::shared_ptr<PLShareAppointmentsToken>> tokensWithTitleFields(
        const QStringList& fields, const PLGridColumn* catalogue);
    static QStringList titleFieldsWithTokens(const QList<std::shared_ptr<PLShareAppointmentsToken>>& tokens);

    /// The pasteboard form: a property list of the title, the type and the column identifier (null for
    /// text).
    QByteArray pasteboardPropertyList() const;
    /// The tokens of pasteboard data of the token type; none for other data. Columns as tokenWithTitleField.
    static std::shared_ptr<PLShareAppointmentsToken> tokenWithPasteboardPropertyList(
        const QByteArray& data, const PLGridColumn* catalogue);
    /// Writes the tokens to the mime data (clearing it first) when there is at least one.
    static bool writeTokensToMimeData(
        const QList<std::shared_ptr<PLShareAppointmentsToken>>& tokens, QMimeData& mimeData);
    static QList<std::shared_ptr<PLShareAppointmentsToken>> readTokensFromMimeData(
        const QMimeData& mimeData, const PLGridColumn* catalogue);

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    static PLColumnDescriptionPtr taskColumn(const QString& identifier, const PLGridColumn* catalogue);

    int32_t m_tokenType = 0;
    QString m_title;
    PLColumnDescriptionPtr m_representedObject;
};
