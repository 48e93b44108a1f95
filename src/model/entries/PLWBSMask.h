#pragma once

#include "platform/PLCoding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class PLDocumentInterface;
class PLProject;
class PLTask;
class PLWBSMask;

/// The style of one outline level of the WBS codes: the kind of characters, their number and the separator
/// that follows the level's part.
class PLWBSMaskItem : public PLCoding
{
public:
    enum Type : int32_t { Numbers = 0, UpperCaseLetters = 1, LowerCaseLetters = 2, Custom = 3 };

    explicit PLWBSMaskItem(PLWBSMask* parent = nullptr);

    std::shared_ptr<PLWBSMaskItem> copy() const;
    /// Takes level, type, length, separator, parent and custom text of the other item.
    void updateValues(const PLWBSMaskItem& other);

    /// The mask the item belongs to (not owned).
    PLWBSMask* parent() const { return m_parent; }
    void setParent(PLWBSMask* parent) { m_parent = parent; }
    PLProject* project() const;
    PLDocumentInterface* document() const;
    int64_t level() const { return m_level; }
    void setLevel(int64_t level) { m_level = level; }
    int32_t type() const { return m_type; }
    void setType(int32_t type) { m_type = type; }
    /// 0: any length; 1 to 10: that many characters.
    int32_t length() const { return m_length; }
    void setLength(int32_t length) { m_length = length; }
    /// 0 none, 1 point, 2 minus, 3 plus, 4 slash.
    int32_t separator() const { return m_separator; }
    void setSeparator(int32_t separator) { m_separator = separator; }
    /// The pattern of a custom level, kept while a typed code is checked.
    const QString& customText() const { return m_customText; }
    void setCustomText(const QString& text) { m_customText = text; }

    /// The localized separator text; empty for none.
    QString separatorString() const;
    /// "1", "A", "a" or "*", repeated by the length (once for any length).
    QString previewString() const;
    /// As previewString, but a custom level with a custom text answers that text.
    QString maskString() const;
    /// Checks one typed part of a code against the item.
    bool isValidValue(const QString& value, QString* errorDescription) const;
    /// The child position a part stands for; 0 for an empty part or a custom level.
    int64_t wbsLevelForString(const QString& string) const;

    static QString className() { return QStringLiteral("PLWBSMaskItem"); }
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    QString repeatedPatternCharacter() const;

    PLWBSMask* m_parent = nullptr;
    int64_t m_level = 1;
    int32_t m_type = Numbers;
    int32_t m_length = 0;
    int32_t m_separator = 1;
    QString m_customText;
};

/// The project's WBS code mask: an optional prefix and one item per outline level (element k describes
/// level k + 1); levels beyond the items use the standard item (numbers of any length, point separator).
class PLWBSMask : public PLCoding
{
public:
    explicit PLWBSMask(PLProject* project = nullptr);

    std::shared_ptr<PLWBSMask> copy() const;
    /// Takes project, prefix and switches of the other mask and deep copies of its items.
    void updateValues(const PLWBSMask& other);

    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    PLDocumentInterface* document() const;
    const QString& prefix() const { return m_prefix; }
    void setPrefix(const QString& prefix) { m_prefix = prefix; }
    /// A typed code must not be the code of another task.
    bool verifyUniqueCodes() const { return m_verifyUniqueCodes; }
    void setVerifyUniqueCodes(bool verify) { m_verifyUniqueCodes = verify; }
    /// New and moved tasks get generated codes.
    bool generateCodes() const { return m_generateCodes; }
    void setGenerateCodes(bool generate) { m_generateCodes = generate; }
    const QList<std::shared_ptr<PLWBSMaskItem>>& items() const { return m_items; }
    /// Replaces the items; each becomes an item of this mask.
    void setItems(const QList<std::shared_ptr<PLWBSMaskItem>>& items);
    const std::shared_ptr<PLWBSMaskItem>& standardItem() const { return m_standardItem; }

    /// The item of an outline level; the standard item below 1 and beyond the defined items.
    PLWBSMaskItem* wbsMaskForLevel(int64_t level) const;
    /// The code part of one level for a child position counted from 1; below level 1 the prefix.
    QString wbsCodeForLevel(int64_t level, int64_t childPos, const QString& customText) const;
    /// The level parts of a full code (the prefix dropped).
    QStringList wbsCodePartsForCode(const QString& code) const;
    /// The code pattern expected of the task, for messages.
    QString maskStringForTask(const PLTask& task) const;
    /// Checks a code typed for the task; records the custom texts of the levels above it on the items.
    bool isValidWBSCode(const QString& code, const PLTask& task, QString* errorDescription);
    QString previewString() const;
    QString maskString() const;

    static QString className() { return QStringLiteral("PLWBSMask"); }
    static void registerArchiveClasses();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    QStringList partsWithoutPrefix(const QString& rest) const;
    QString joinedItemStrings(QString (PLWBSMaskItem::*itemString)() const) const;

    PLProject* m_project = nullptr;
    QString m_prefix;
    bool m_verifyUniqueCodes = true;
    bool m_generateCodes = true;
    std::shared_ptr<PLWBSMaskItem> m_standardItem;
    QList<std::shared_ptr<PLWBSMaskItem>> m_items;
};
