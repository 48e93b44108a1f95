/*
 * Lets the user choose a picture file and decodes it in two separate steps: open hands the chosen
 * path to a callback, and readImage turns a path into an image or an error message.
 */
#include "grid/cells/ui/PLImageFilePicker.h"

#include "platform/PLLocalizedString.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

namespace PLImageFilePicker {

void open(QWidget* window, std::function<void(const QString& path)> done)
{
    auto* dialog = new QFileDialog(window);
    // The function returns before the user has chosen, so the dialog frees itself on closing and
    // the callback lives in its connection.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QStringList types;
    for (const QByteArray& type : QImageReader::supportedMimeTypes())
        types.append(QString::fromLatin1(type));
    dialog->setMimeTypeFilters(types);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done = std::move(done)](const QString& path) {
        if (!path.isEmpty() && done)
            done(path);
    });
    dialog->open();
}

QImage readImage(const QString& path, QString* error)
{
    // The limit is static in Qt and stays set for later readers; a picture above it reads as null
    // and takes the error path.
    QImageReader::setAllocationLimit(AllocationLimitMB);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull() && error) {
        *error = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLImageNotReadable"))
                     .arg(QFileInfo(path).fileName());
    }
    return image;
}

} // namespace PLImageFilePicker
