#pragma once

#include <QAbstractItemModel>
#include <QIcon>

#include <memory>

class PLDocumentInterface;
class PLEntry;
class PLProject;
class PLProjectStateEntry;

/// The items of the errors and warnings list: two group rows (the project's errors, then its warnings),
/// each with its records in the project's order, or with one line that says the group is empty. Only
/// records that name an entry can be selected. Rows are read from the project's lists when asked, so a
/// reload after a recalculation costs nothing per record.
class PLMessagesItemModel : public QAbstractItemModel
{
public:
    enum Group { Errors = 0, Warnings = 1 };
    enum Role {
        /// The record's message (the second line of an entry row); empty for groups and empty lines.
        MessageRole = Qt::UserRole + 1,
        /// True for the two group rows.
        IsGroupRole,
        /// The record's entry type (0 task, 1 resource, 2 assignment), or none.
        EntryTypeRole,
    };

    explicit PLMessagesItemModel(QObject* parent = nullptr);

    /// The document whose project's lists are shown; the project is asked for each time, as a revert
    /// replaces it.
    void setDocument(PLDocumentInterface* document);
    PLProject* project() const;
    /// Reads the project's lists again.
    void reload();

    /// The record of an index, or null for a group row. The empty-group lines answer their own records.
    std::shared_ptr<PLProjectStateEntry> recordAtIndex(const QModelIndex& index) const;
    bool isGroup(const QModelIndex& index) const { return index.isValid() && index.internalId() == 0; }
    QModelIndex groupIndex(Group group) const { return index(int(group), 0); }
    /// The records a group holds (0 for an empty group, whose one line is no record of the project).
    qsizetype recordCount(Group group) const;

    /// What a row of an entry names: a task as "(ID) name", a resource by its name, an assignment by its
    /// resource with its units or cost.
    static QString entryDescription(const PLEntry& entry);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const QList<std::shared_ptr<PLProjectStateEntry>>* list(Group group) const;

    PLDocumentInterface* m_document = nullptr;
    std::shared_ptr<PLProjectStateEntry> m_emptyErrorEntry;
    std::shared_ptr<PLProjectStateEntry> m_emptyWarningEntry;
    QIcon m_images[5];
};
