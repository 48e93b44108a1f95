#pragma once

#include "grid/columns/PLOutlineCodeTable.h"
#include "mpp/PLMppField.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <cstdint>

class PLMppBytes;
class PLMppFixedData;
class PLMppProps;
class PLMppVarData;
class PLMppStorage;

/// How a file lays out the entries of its outline-code table.
enum class PLMppOutlineCodeLayout {
    /// Project 2000 to 2003: an entry names the field id of its outline code.
    Mpp9,
    /// Project 2007: an entry's parent comes before its level; its second record holds its own GUID, a GUID
    /// the same for every entry, its table's GUID and two bytes.
    Mpp12,
    /// MPP 14 files of Project 2010: as Project 2007, without the GUID the same for every entry.
    Mpp14Project2010,
    /// Project 2013 and later: an entry's level comes before its parent, and its table's GUID ends its
    /// second record.
    Mpp14,
};

/// The outline codes of an MPP file. The outline-code table (TBkndOutlCode) holds the entries of every
/// lookup table; an entry's value names a lookup entry by its unique ID. In MPP 12 and 14 files each entry
/// carries the GUID of its table, the project's Props hold each table's code mask under that GUID, and the
/// task and resource Props say which outline code field uses which table. In MPP 9 files (Project 2000 to
/// 2003) each entry carries the field id of its outline code, and the project's Props hold the masks of the
/// ten task codes and then of the ten resource codes.
class PLMppOutlineCodes
{
public:
    /// Reads the outline-code table of the storage and the masks of the project's Props; a file without
    /// the table has no lookup entries.
    PLMppOutlineCodes(const PLMppStorage& file, const QByteArray& storage, const PLMppProps* projectProps,
        PLMppOutlineCodeLayout layout);

    /// Takes the definitions of a Props property (the task or resource Props' field property): which
    /// outline code field of the entity uses which table.
    void addDefinitions(const QByteArray* property, PLMppEntity entity);
    /// The outline code fields the definitions name, by field id, in the order read.
    const QList<uint32_t>& definedFieldIds() const { return m_definedFieldIds; }
    /// The mask and the entries of the field's table; empty when the file defines none for it.
    PLOutlineCodeTable tableForFieldId(uint32_t fieldId) const;
    /// The whole code an entry's var-data value of the field names; empty when it names no entry of the
    /// field's table.
    QString codeOfEntryValue(const QByteArray* bytes, uint32_t fieldId) const;

    /// The outline code fields of an entity: Outline Code 1 to 10 by field id, and the field types the
    /// readers ask for their values with (the companion fields of the file's field map).
    static uint32_t fieldIdOfCode(PLMppEntity entity, int number);
    static int32_t valueFieldTypeOfCode(PLMppEntity entity, int number);
    /// The number (1 to 10) of the entity's outline code whose field index (the low 16 bits of the field id)
    /// the id has; 0 for any other field.
    static int codeNumberOfFieldIndex(uint32_t fieldId, PLMppEntity entity);
    /// The model's column of the entity's outline code of the number ("PLTaskCustomColumnOutlineCode3").
    static QString columnIdentifierOfCode(PLMppEntity entity, int number);

private:
    struct Entry
    {
        PLOutlineCodeValue value;
        QByteArray table;
    };
    void readEntries(const PLMppStorage& file, const QByteArray& storage);
    void readMasks(const QByteArray* property);
    void addDefinitions12(const PLMppBytes& bytes, PLMppEntity entity);
    void readEntries9(const PLMppFixedData& fixedData, const PLMppVarData& varData);
    void readMasks9(const QByteArray* property);
    /// The table key of an MPP 9 field: its field id, as the entries carry it.
    static QByteArray tableKeyOfField9(uint32_t fieldId);
    /// Defines the field's table (its key) once.
    void defineField(uint32_t fieldId, const QByteArray& table);

    PLMppOutlineCodeLayout m_layout;

    QHash<int64_t, Entry> m_entries;
    /// Entry unique IDs in the table's order.
    QList<int64_t> m_entryOrder;
    QHash<QByteArray, QList<PLOutlineCodeMaskLevel>> m_masks;
    QHash<uint32_t, QByteArray> m_tableOfField;
    QList<uint32_t> m_definedFieldIds;
};
