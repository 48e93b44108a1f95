#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QObject;

// The model of the template chooser: the rows of its category list, the sections of its collection and the
// cards in them. Plain records; the chooser fills them.

/// One row of the category list.
struct PLTemplateCategoryEntry
{
    enum Type : uint64_t { Templates = 0, RecentFiles = 1 };
    uint64_t type = Templates;
    /// Marked when made (the templates row); not read otherwise.
    bool isSelected = false;
    QString caption;
};

/// One card.
struct PLCollectionItem
{
    enum Type : uint64_t { StandardTemplate = 0, UserTemplate = 1, RecentFile = 2 };
    uint64_t type = StandardTemplate;
    QImage image;
    QString caption;
    /// The template name (standard and user templates) or the file name without extension (recent files):
    /// what the chooser answers as the selected template.
    QString identifier;
    /// The file of a user template or recent file; empty for standard templates.
    QString representedObject;
    /// The chooser that made the item (not owned).
    QPointer<QObject> controller;
};

using PLCollectionItemPtr = std::shared_ptr<PLCollectionItem>;

/// One section of the collection.
struct PLTemplateSectionItem
{
    QString caption;
    /// The section's cards in display order.
    QList<PLCollectionItemPtr> items;
};
