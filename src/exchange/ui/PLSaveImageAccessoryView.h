#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;

/// The format choice of the save panel in which an entry's picture is saved: the panel's name filters are
/// the five image formats, TIFF chosen first, and the chosen format decides the only extension the panel
/// accepts and how the picture is encoded (`encodedImageForExtension`).
class PLSaveImageAccessoryView
{
public:
    /// The format list's tags, in the list's order: BMP 1, GIF 2, JPEG 3, PNG 4 and TIFF 0.
    static const QList<int>& formatTags();
    /// The extension of a tag: "bmp", "gif", "jpg", "png", and "tiff" for 0 and any other tag.
    static QString extensionForTag(int tag);

    /// Attaches the formats to the panel (not owned; it must outlive the accessory's use) and selects TIFF.
    void initProps(QFileDialog* savePanel);
    /// The extension of the chosen format.
    QString selectedType() const;
    QFileDialog* savePanel() const { return m_savePanel; }

private:
    QStringList m_filters;
    QFileDialog* m_savePanel = nullptr;
};
