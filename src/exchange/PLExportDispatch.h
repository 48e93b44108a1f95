#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

class PLDocumentWindowControllerInterface;
class PLError;
class PLProject;

// The one entry point of every export to a foreign format: the writer is picked by the option
// `FileExtension` and its bytes replace the file atomically.

/// Writes the export of the options to the path. Tasks, resources and the project go through their
/// writers ("csv", "xml", "ics", "opml"); "pdf" and every other extension take the picture of the view on
/// screen from the project's window controller. False with the reason when nothing was written: a writer
/// without data, a view without a picture, "mpp" (no such writer exists) or a failed write, which leaves
/// the old file as it was. When the file was written without some of the project's text (characters the
/// format cannot hold), notice says so.
bool exportDataWithUrl(
    PLProject& project, const QString& path, const QVariantMap& options, PLError* error, QString* notice = nullptr);

/// Whether the extension is written from the picture of the view: every extension but the writers' and "pdf".
bool isPictureExportExtension(const QString& extension);
/// The smaller scale to offer before a picture export whose whole view, at the options' scale, is more than
/// the extension's format or memory holds; 0 where the picture fits, where it is no picture export, or where
/// no scale fits (the export then says why).
double exportImageScaleToOffer(const PLDocumentWindowControllerInterface& window, const QVariantMap& options);

/// The MPP format's writer: there is none, so it answers no data whatever version the options choose.
QByteArray exportMPPFileWithOptions(PLProject& project, const QVariantMap& options);

/// The picture encoded by the extension: "tiff" TIFF without compression, "bmp" BMP, "gif" GIF with a palette
/// of its own, "jpg" JPEG at the best quality, "png" PNG, any other TIFF with the encoder's defaults. Empty
/// when it cannot be encoded.
QByteArray encodedImageForExtension(const QImage& image, const QString& extension);
