#pragma once

#include <QImage>
#include <QString>

class QMimeData;

/// What a drop on a header, footer or legend area offers as an image: a local image file, image data that
/// the image plugins read, or a PDF document as its first page. Remote addresses are never fetched. Decoding
/// runs under the allocation limit of the image files.
bool printImageDropIsAcceptable(const QMimeData* data);
/// The dropped image; a null image with the reason when nothing usable was dropped.
QImage printImageFromDrop(const QMimeData* data, QString* error);
/// Reads a chosen image file under the allocation limit; a null image with the reason.
QImage printImageFromFile(const QString& path, QString* error);
