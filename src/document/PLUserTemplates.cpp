/*
 * Keeps a user template as a file in a folder with an optional PNG preview beside it, and makes
 * the pictures shown for templates and files. Names pass through plainTemplateFileName and
 * templateFilePath before they reach the disk, and an empty path means that the name is refused.
 * Renaming and deleting treat the template and its preview as a pair. A preview comes from the PNG
 * first, then from the picture stored in the template, and last from a drawn sketch.
 */
#include "document/PLUserTemplates.h"

#include "model/project/PLProject.h"
#include "platform/PLSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace {

const QString userTemplateSuffix = QStringLiteral("plt6");

QImage scaledTemplatePicture(const QImage& image, const QSize& size)
{
    // An invalid size, the default of userTemplatePreview, means the full picture.
    if (!size.isValid() || image.isNull())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QString plainTemplateFileName(const QString& name)
{
    QString plain;
    for (const QChar c : name) {
        // Separators and control characters are dropped, not replaced: "a/b" becomes "ab".
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c == QChar::Null)
            continue;
        plain.append(c);
    }
    plain = plain.trimmed().left(200);
    // A name of nothing but separators or blanks ends up here too, so "///" becomes "Template".
    if (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String(".."))
        plain = QStringLiteral("Template");
    return plain;
}

QString templateFilePath(const QString& folder, const QString& name, const QString& suffix)
{
    const QString target = QDir(folder).absoluteFilePath(plainTemplateFileName(name) + u'.' + suffix);
    // Never anywhere but directly in the folder, whatever the name held.
    if (QFileInfo(target).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return {};
    return target;
}

QString uniqueTemplateFilePath(const QString& folder, const QString& name)
{
    const QString plain = plainTemplateFileName(name);
    QString target = templateFilePath(folder, plain, userTemplateSuffix);
    for (int n = 1; !target.isEmpty() && QFileInfo::exists(target); ++n)
        target = templateFilePath(folder, QStringLiteral("%1 %2").arg(plain).arg(n), userTemplateSuffix);
    return target;
}

QStringList userTemplateNames(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Readable, QDir::NoSort);
    // Compares character codes, so "Zebra" comes before "apple".
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    QStringList names;
    const QString ending = u'.' + userTemplateSuffix;
    for (const QString& file : std::as_const(files)) {
        // The case must match, so "Plan.PLT6" is not listed. The length test leaves out a file
        // called just ".plt6", whose template name would be empty.
        if (file.endsWith(ending, Qt::CaseSensitive) && file.size() > ending.size())
            names.append(file.chopped(ending.size()));
    }
    return names;
}

bool renameUserTemplate(const QString& folder, const QString& from, const QString& to)
{
    if (to.isEmpty())
        return false;
    // Answered before the disk is touched, since a move onto itself would be refused as a name
    // taken.
    if (to == from)
        return true;
    const QString source = templateFilePath(folder, from, userTemplateSuffix);
    const QString target = templateFilePath(folder, to, userTemplateSuffix);
    // A name the folder would store differently (separators, blanks around it) is no rename the user asked for.
    if (source.isEmpty() || target.isEmpty() || plainTemplateFileName(to) != to)
        return false;
    // QFile::rename never replaces an existing file: a name taken is refused.
    if (!QFile::rename(source, target))
        return false;
    // The picture moves only after the template has, so a refused rename leaves both under the old
    // name.
    QFile::rename(
        templateFilePath(folder, from, QStringLiteral("png")), templateFilePath(folder, to, QStringLiteral("png")));
    return true;
}

void deleteUserTemplate(const QString& folder, const QString& name)
{
    for (const QString& suffix : { userTemplateSuffix, QStringLiteral("png") }) {
        const QString file = templateFilePath(folder, name, suffix);
        if (!file.isEmpty() && QFileInfo::exists(file))
            QFile::remove(file);
    }
}

QImage chooserThumbnail(const QImage& image)
{
    QImage thumbnail(680, 520, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::white);
    if (image.isNull() || image.width() <= 0)
        return thumbnail;
    // A 1360 × 520 picture becomes 260 high with white below it; a 400 × 600 one would need 1020
    // and is squeezed to 520.
    const double height = std::min(680.0 / image.width() * image.height(), 520.0);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, 680, height), image, QRectF(image.rect()));
    return thumbnail;
}

QImage genericTemplatePreview()
{
    // A sketch of a plan: a sheet's rows at the left and bars stepping down the chart at the right.
    QImage image(680, 520, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, 680, 40), QColor(236, 238, 242));
    painter.setPen(QPen(QColor(220, 223, 228), 1));
    for (int row = 1; row < 12; ++row)
        painter.drawLine(QPointF(0, 40 + row * 40), QPointF(680, 40 + row * 40));
    painter.drawLine(QPointF(220, 0), QPointF(220, 520));
    // Each pair is a bar's distance from x = 230 and its width.
    const double bars[][2] = { { 0, 120 }, { 80, 140 }, { 200, 90 }, { 260, 150 }, { 380, 60 }, { 420, 40 } };
    for (int row = 0; row < 6; ++row) {
        // The stripe (8 high from 56) and the bar (16 high from 52) share the middle line y = 60
        // in the first row; both move down 40 per row.
        painter.fillRect(QRectF(20, 56 + row * 40, 100 + (row % 3) * 30, 8), QColor(200, 204, 212));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(77, 139, 214));
        painter.drawRoundedRect(QRectF(230 + bars[row][0], 52 + row * 40, bars[row][1], 16), 3, 3);
    }
    return image;
}

QImage previewOfFile(const QString& path)
{
    const std::optional<QVariantMap> props = PLProject::readPLPFileProps(path);
    // A file without the property gives empty data and thus a null picture, so it falls through to
    // the sketch like an unreadable file.
    if (props) {
        const QImage picture
            = QImage::fromData(props->value(QStringLiteral("com_plenko_previewImage")).toByteArray(), "PNG");
        if (!picture.isNull())
            return chooserThumbnail(picture);
    }
    return genericTemplatePreview();
}

QImage userTemplatePreview(const QString& folder, const QString& name, const QSize& size)
{
    const QString cache = templateFilePath(folder, name, QStringLiteral("png"));
    if (!cache.isEmpty() && QFileInfo::exists(cache)) {
        QImageReader reader(cache, "PNG");
        // Scales while reading; the PNG on disk keeps its size.
        if (size.isValid())
            reader.setScaledSize(size);
        const QImage cached = reader.read();
        if (!cached.isNull())
            return cached;
    }
    const QImage preview = previewOfFile(templateFilePath(folder, name, userTemplateSuffix));
    // Written before the scaling below, so a request for a small size does not leave a small
    // picture for later callers.
    if (!cache.isEmpty() && !QFileInfo::exists(cache)) {
        writeFileAtomically(
            cache, [&preview](QIODevice& device, QString*) { return preview.save(&device, "PNG"); }, nullptr);
    }
    return scaledTemplatePicture(preview, size);
}
