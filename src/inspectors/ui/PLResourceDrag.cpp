/*
 * Writes resources as text lines for a drag, reads such lines back, and runs the drag while the
 * document controller holds the same resources.
 */
#include "inspectors/ui/PLResourceDrag.h"

#include "document/ui/PLDocumentController.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/resources/PLResource.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QStringList>

// Null entries are skipped, and a list without any resource gives null, which keeps exec from
// starting a drag. For project "A" and the resources 3 and 7 the private data is "A|3", a line
// feed and "A|7".
std::unique_ptr<QMimeData> PLResourceDrag::mimeDataForResources(
    const QList<std::shared_ptr<PLResource>>& resources, const QString& projectGuid, bool withNames)
{
    QStringList lines;
    QStringList names;
    for (const auto& resource : resources) {
        if (!resource)
            continue;
        lines.append(QStringLiteral("%1|%2").arg(projectGuid).arg(resource->resourceId()));
        names.append(resource->name());
    }
    if (lines.isEmpty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(PLResourcePBoardType, lines.join(QLatin1Char('\n')).toUtf8());
    if (withNames)
        data->setText(names.join(QLatin1Char('\n')));
    return data;
}

QStringList PLResourceDrag::identifiersInMimeData(const QMimeData& data)
{
    return QString::fromUtf8(data.data(PLResourcePBoardType)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void PLResourceDrag::exec(
    QWidget* source, const QList<std::shared_ptr<PLResource>>& resources, const QString& projectGuid, bool withNames)
{
    std::unique_ptr<QMimeData> data = mimeDataForResources(resources, projectGuid, withNames);
    if (!data || !source)
        return;
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    if (controller) {
        // Anything left from an earlier drag is dropped before the new resources go in.
        controller->currentDraggedItems().clear();
        for (const auto& resource : resources)
            controller->currentDraggedItems().append(resource);
    }
    auto* drag = new QDrag(source);
    const QImage image = resources.constFirst()->dragImage();
    if (!image.isNull())
        drag->setPixmap(QPixmap::fromImage(image));
    // The drag object takes ownership of the data, hence the release.
    drag->setMimeData(data.release());
    // Blocks until the drop or the cancel, so the dragged items may be emptied right after it.
    drag->exec(Qt::CopyAction);
    if (controller)
        controller->currentDraggedItems().clear();
}
