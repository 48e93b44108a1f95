#pragma once

#include <QString>

class QImage;

/// Writes an image as PNG under the build folder's tests/output so that a person can look at it.
/// Answers the file's path, or an empty string when it could not be written.
QString saveTestImage(const QImage& image, const QString& name);

/// Path of a fixture under tests/data.
QString testDataPath(const QString& relativePath);
