/*
 * Saves images to, and finds fixtures in, folders fixed when the tests are built.
 */
#include "TestImages.h"

#include <QDir>
#include <QImage>

QString saveTestImage(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(PLENKO_TEST_OUTPUT_DIR);
    // mkpath also succeeds when the folder already exists, so later saves pass here.
    if (!QDir().mkpath(folder))
        return {};
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

QString testDataPath(const QString& relativePath)
{
    return QStringLiteral(PLENKO_TEST_DATA_DIR) + QLatin1Char('/') + relativePath;
}
