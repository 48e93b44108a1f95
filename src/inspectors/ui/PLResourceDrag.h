#pragma once

#include <QList>
#include <QString>

#include <memory>

class PLResource;
class QMimeData;
class QWidget;

/// The drags of resources out of the resource library and its import popover: one "GUID|ID" line per
/// resource under the private resource type (the GUID of the project that offers them), optionally the
/// names as plain text; the resources themselves are the document controller's dragged items while the
/// drag runs, which is how task views take them.
class PLResourceDrag
{
public:
    static std::unique_ptr<QMimeData> mimeDataForResources(
        const QList<std::shared_ptr<PLResource>>& resources, const QString& projectGuid, bool withNames);
    /// The "GUID|ID" lines of the private type, in order.
    static QStringList identifiersInMimeData(const QMimeData& data);
    /// Runs the drag from the widget (the one nested loop Qt imposes for a drag); the dragged items are set
    /// for its duration and emptied when it ends.
    static void exec(QWidget* source, const QList<std::shared_ptr<PLResource>>& resources, const QString& projectGuid,
        bool withNames);
};
