/*
 * Presents a project's errors and warnings as a tree of two levels: two fixed group rows, each
 * with its records below. The model keeps no copy of the records; counts and contents are read
 * from the project through the document at each call. Which level and group an index belongs to is
 * stored in its internal id, and the tree methods and the record lookup rely on that coding. Since
 * the lists live elsewhere, the model has to be reset when they change.
 */
#include "inspectors/ui/PLMessagesItemModel.h"

#include "model/assignments/PLAssignment.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

namespace {

QString messagesText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

/// The internal id of a group row; a record's id is its group + 1.
constexpr quintptr kGroupId = 0;

} // namespace

// The two stand-by records for empty groups have no entry. That is how data and flags tell them
// from records about a task, resource or assignment.
PLMessagesItemModel::PLMessagesItemModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_emptyErrorEntry(std::make_shared<PLProjectStateEntry>(nullptr, messagesText("NoErrors")))
    , m_emptyWarningEntry(std::make_shared<PLProjectStateEntry>(nullptr, messagesText("NoWarnings")))
{
    // The order is fixed by the lookups in data: 0 and 1 are the group icons, and 2 to 4 belong to
    // entry types 0 to 2.
    const char* names[] = { "ErrorIcon", "WarningIcon", "PLEntryTask", "PLEntryResource", "PLEntryAssignment" };
    for (int i = 0; i < 5; ++i)
        m_images[i] = QIcon(QStringLiteral(":/images/%1.svg").arg(QString::fromLatin1(names[i])));
}

void PLMessagesItemModel::setDocument(PLDocumentInterface* document)
{
    // The pointer is swapped between begin and end of the reset, so views drop their old indexes
    // and ask for the new document's rows.
    beginResetModel();
    m_document = document;
    endResetModel();
}

PLProject* PLMessagesItemModel::project() const
{
    return m_document ? m_document->project() : nullptr;
}

// Nothing is cached, so an empty reset is enough to make the views read the lists again. Indexes
// obtained before it must not be used afterwards.
void PLMessagesItemModel::reload()
{
    beginResetModel();
    endResetModel();
}

// Returns a pointer into the project's own list, or null without a project. Use it at once and do
// not store it, as the list belongs to the project.
const QList<std::shared_ptr<PLProjectStateEntry>>* PLMessagesItemModel::list(Group group) const
{
    PLProject* project = this->project();
    if (!project)
        return nullptr;
    return group == Errors ? &project->errors() : &project->warnings();
}

qsizetype PLMessagesItemModel::recordCount(Group group) const
{
    const auto* records = list(group);
    return records ? records->size() : 0;
}

// Gives null for a group row, the "none" record for any row of an empty group, and otherwise the
// record at that row. A row past the end, as from an index older than the present list, also gives
// null, so callers must test the result.
std::shared_ptr<PLProjectStateEntry> PLMessagesItemModel::recordAtIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kGroupId)
        return nullptr;
    const auto group = Group(index.internalId() - 1);
    const auto* records = list(group);
    if (!records || records->isEmpty())
        return group == Errors ? m_emptyErrorEntry : m_emptyWarningEntry;
    return index.row() < records->size() ? records->at(index.row()) : nullptr;
}

// The concrete class is found by casting, and an entry of another class gives an empty text.
QString PLMessagesItemModel::entryDescription(const PLEntry& entry)
{
    if (const auto* task = dynamic_cast<const PLTask*>(&entry))
        return task->description();
    if (const auto* resource = dynamic_cast<const PLResource*>(&entry))
        return resource->description();
    if (const auto* assignment = dynamic_cast<const PLAssignment*>(&entry))
        return assignment->description();
    return QString();
}

QModelIndex PLMessagesItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < 2 ? createIndex(row, 0, kGroupId) : QModelIndex();
    if (parent.internalId() != kGroupId || row >= rowCount(parent))
        return QModelIndex();
    // The id is the parent's row plus 1, which keeps it apart from the group id 0. The third
    // warning has row 2 and id 2, as warnings are group row 1.
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex PLMessagesItemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kGroupId)
        return QModelIndex();
    // Reverses the coding in index: id 2 leads back to group row 1, the warnings.
    return createIndex(int(child.internalId() - 1), 0, kGroupId);
}

int PLMessagesItemModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return project() ? 2 : 0;
    // Records have no children, so the tree ends at the second level.
    if (parent.internalId() != kGroupId)
        return 0;
    // An empty group holds its one "none" line.
    return int(std::max<qsizetype>(1, recordCount(Group(parent.row()))));
}

int PLMessagesItemModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant PLMessagesItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (isGroup(index)) {
        switch (role) {
        case Qt::DisplayRole:
            return messagesText(index.row() == Errors ? "Errors" : "Warnings");
        case Qt::DecorationRole:
            return m_images[index.row() == Errors ? 0 : 1];
        case IsGroupRole:
            return true;
        default:
            return QVariant();
        }
    }
    const std::shared_ptr<PLProjectStateEntry> record = recordAtIndex(index);
    if (!record)
        return QVariant();
    // With an entry, the display text names the entry and MessageRole holds the message. Without
    // one, the message itself is the display text and MessageRole is empty, so it does not appear
    // twice.
    const std::shared_ptr<PLEntry> entry = record->entry();
    switch (role) {
    case Qt::DisplayRole:
        return entry ? entryDescription(*entry) : record->message();
    case MessageRole:
        return entry ? record->message() : QString();
    case Qt::DecorationRole: {
        if (!entry)
            return QVariant();
        const int type = int(entry->entryType());
        // The type is checked before it is used as an array position. Type 1 takes image 3, the
        // resource icon, and a type outside 0 to 2 gets no icon.
        return type >= 0 && type <= 2 ? QVariant(m_images[2 + type]) : QVariant();
    }
    case EntryTypeRole:
        return entry ? QVariant(int(entry->entryType())) : QVariant();
    case IsGroupRole:
        return false;
    default:
        return QVariant();
    }
}

Qt::ItemFlags PLMessagesItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // One test covers both kinds of rows that cannot be selected: a group row has no record, and
    // the line of an empty group has a record without an entry.
    const std::shared_ptr<PLProjectStateEntry> record = recordAtIndex(index);
    // Group rows and the empty-group lines are shown but cannot be selected; nothing is edited.
    if (record && record->entry())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}
