#pragma once

#include "platform/PLError.h"

#include <QByteArray>
#include <QImage>
#include <QString>

/// The bitmap file types that images are saved as.
enum class PLBitmapFileType { TIFF, BMP, GIF, JPEG, PNG };

/// The type of a format chosen in the save panel: "tiff", "bmp", "gif", "jpg" or "png"; TIFF for any other.
PLBitmapFileType bitmapFileTypeForChosenFormat(const QString& format);
/// The image encoded in the type: TIFF uncompressed, JPEG at full quality, GIF with a palette of at most 256
/// colours; empty when it cannot be encoded.
QByteArray encodedBitmapData(const QImage& image, PLBitmapFileType type);
/// Encodes the image and writes it atomically; false with the error when it cannot be encoded or written.
bool writeBitmapFile(const QImage& image, PLBitmapFileType type, const QString& path, PLError* error);
/// The largest image that readImageFile decodes, in megabytes of decoded pixels.
inline constexpr int PLImageFileAllocationLimitMB = 256;
/// Reads an image file under an allocation limit; a null image with the error for a file that cannot be read,
/// is no image or is too large to decode. A PDF document reads as its first page, one pixel a point.
QImage readImageFile(const QString& path, PLError* error);
/// Decodes image data (PNG, JPEG, TIFF and what else the image plugins read, and PDF as its first page) under
/// the same limit.
QImage readImageData(const QByteArray& data, PLError* error);
