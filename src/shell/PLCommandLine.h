#pragma once

#include <QString>
#include <QStringList>

/// What the program was asked to do on its command line, read before anything else starts (no application
/// object, no display): open files in windows, print the help or the version, convert files without a window,
/// or draw the thumbnail of a file. Qt's own options (-platform, -style …) are let through for the windows.
struct PLCommandLine
{
    enum class Mode { Open, Help, Version, Convert, Thumbnail, Invalid };

    Mode mode = Mode::Open;
    /// Convert: the lower-cased format of --convert-to.
    QString format;
    /// Convert: --outdir; empty for the current folder.
    QString outputFolder;
    /// Convert: --view, the name of a view of the View menu; empty for each file's current view.
    QString viewName;
    /// Convert: --password-file.
    QString passwordFile;
    /// Open and Convert: the files; Thumbnail: the file and the picture to write.
    QStringList files;
    /// Thumbnail: --size, the largest side of the picture in pixels.
    int thumbnailSize = 256;
    /// Invalid: what is wrong, to be said before the hint at --help.
    QString problem;

    /// Reads the arguments after the program's name.
    static PLCommandLine parse(const QStringList& arguments);
    /// The formats --convert-to writes, in the order the help lists them.
    static const QStringList& conversionFormats();
    /// The help text, ending in a line break.
    static QString helpText();
    /// "Plenko <version>" and a line break.
    static QString versionText(const QString& version);
};
