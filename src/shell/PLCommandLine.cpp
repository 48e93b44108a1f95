/*
 * Turns the program's arguments into one PLCommandLine in two stages. The loop reads the arguments
 * from left to right, fills the fields and remembers which options it met; the checks after it
 * compare these notes and settle the mode, so the order of the options doesn't matter. The first
 * error ends the parsing with a result that carries just the Invalid mode and its message, so a
 * caller has to look at the mode before the other fields.
 */
#include "shell/PLCommandLine.h"

#include "platform/PLLocalizedString.h"

#include <QHash>

namespace {

QString commandLineText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLCommandLineStrings"), QLatin1String(key));
}

/// Qt's own options of a windowed program: whether each takes a value. They are Qt's to read.
const QHash<QString, bool>& qtOptions()
{
    // The flag tells parse to step over the following argument as well. Without it, the value
    // after -style would end up among the files.
    static const QHash<QString, bool> options {
        { QStringLiteral("platform"), true },
        { QStringLiteral("platformpluginpath"), true },
        { QStringLiteral("platformtheme"), true },
        { QStringLiteral("plugin"), true },
        { QStringLiteral("qwindowgeometry"), true },
        { QStringLiteral("qwindowicon"), true },
        { QStringLiteral("qwindowtitle"), true },
        { QStringLiteral("display"), true },
        { QStringLiteral("geometry"), true },
        { QStringLiteral("style"), true },
        { QStringLiteral("stylesheet"), true },
        { QStringLiteral("session"), true },
        { QStringLiteral("name"), true },
        { QStringLiteral("title"), true },
        { QStringLiteral("reverse"), false },
        { QStringLiteral("widgetcount"), false },
        { QStringLiteral("nograb"), false },
        { QStringLiteral("dograb"), false },
        { QStringLiteral("sync"), false },
    };
    return options;
}

constexpr int LargestThumbnail = 4096;

// Starts from a fresh object, so files and options read before the error aren't part of the
// result.
PLCommandLine invalid(const QString& problem)
{
    PLCommandLine line;
    line.mode = PLCommandLine::Mode::Invalid;
    line.problem = problem;
    return line;
}

} // namespace

const QStringList& PLCommandLine::conversionFormats()
{
    static const QStringList formats { QStringLiteral("plp6"), QStringLiteral("xml"), QStringLiteral("csv"),
        QStringLiteral("ics"), QStringLiteral("opml"), QStringLiteral("pdf"), QStringLiteral("png") };
    return formats;
}

QString PLCommandLine::helpText()
{
    return commandLineText("PLCommandLineHelp");
}

QString PLCommandLine::versionText(const QString& version)
{
    return commandLineText("PLCommandLineVersion").arg(version);
}

PLCommandLine PLCommandLine::parse(const QStringList& arguments)
{
    PLCommandLine line;
    bool convert = false;
    bool thumbnail = false;
    bool help = false;
    bool version = false;
    bool onlyFiles = false;
    // Options that only serve a conversion or a thumbnail, to refuse them elsewhere.
    QString conversionOption;
    QString sizeOption;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // After a lone "--", names that begin with a dash are files too. A single "-" counts as a
        // file at any place.
        if (onlyFiles || !argument.startsWith(u'-') || argument == QLatin1String("-")) {
            line.files.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        // --name=value and --name value alike.
        QString name = argument;
        QString value;
        bool hasValue = false;
        // The first equals sign splits the argument, so --view=a=b gives the name --view and the
        // value a=b. With --outdir= the value is present but empty, and the next argument isn't
        // taken.
        if (const qsizetype equals = name.indexOf(u'='); equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
            hasValue = true;
        }
        // Takes the value after the equals sign or else the next argument, moving the loop's index
        // so that it isn't read again. The next argument is taken even if it begins with a dash.
        const auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size())
                return false;
            value = arguments.at(++i);
            return true;
        };
        const auto missingValue = [&name] { return invalid(commandLineText("PLCommandLineMissingValue").arg(name)); };
        if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
            help = true;
        } else if (name == QLatin1String("--version")) {
            version = true;
        } else if (name == QLatin1String("--convert-to")) {
            if (!takeValue())
                return missingValue();
            // Lower case makes PDF and pdf the same. Whether the format is known is checked after
            // the loop.
            line.format = value.toLower();
            convert = true;
        } else if (name == QLatin1String("--outdir") || name == QLatin1String("--view")
            || name == QLatin1String("--password-file")) {
            if (!takeValue())
                return missingValue();
            if (name == QLatin1String("--outdir"))
                line.outputFolder = value;
            else if (name == QLatin1String("--view"))
                line.viewName = value;
            else
                line.passwordFile = value;
            // Holds the last such option met, which the refusal below names.
            conversionOption = name;
        } else if (name == QLatin1String("--thumbnail")) {
            thumbnail = true;
        } else if (name == QLatin1String("--size")) {
            if (!takeValue())
                return missingValue();
            bool ok = false;
            line.thumbnailSize = value.toInt(&ok);
            // Text that isn't a whole number, such as 12px, fails the conversion. The limits 1 and
            // 4096 themselves are accepted.
            if (!ok || line.thumbnailSize < 1 || line.thumbnailSize > LargestThumbnail)
                return invalid(commandLineText("PLCommandLineBadSize").arg(value).arg(LargestThumbnail));
            sizeOption = name;
        } else if (const QString bare = name.mid(name.startsWith(QLatin1String("--")) ? 2 : 1);
                   qtOptions().contains(bare)) {
            // The value is read just to get past it and isn't stored. One or two leading dashes
            // are accepted, since both are cut off before the lookup.
            if (qtOptions().value(bare) && !takeValue())
                return missingValue();
        } else {
            return invalid(commandLineText("PLCommandLineUnknownOption").arg(name));
        }
    }
    // Help goes before version, and both before the checks on combinations. An error inside the
    // loop has already returned by now.
    if (help) {
        line.mode = Mode::Help;
        return line;
    }
    if (version) {
        line.mode = Mode::Version;
        return line;
    }
    if (convert && thumbnail)
        return invalid(commandLineText("PLCommandLineConvertOrThumbnail"));
    if (convert) {
        if (!conversionFormats().contains(line.format))
            return invalid(commandLineText("PLCommandLineUnknownFormat")
                               .arg(line.format, conversionFormats().join(QStringLiteral(", "))));
        if (!sizeOption.isEmpty())
            return invalid(commandLineText("PLCommandLineOnlyWithThumbnail").arg(sizeOption));
        if (line.files.isEmpty())
            return invalid(commandLineText("PLCommandLineNoFiles"));
        line.mode = Mode::Convert;
        return line;
    }
    // Reached only without --convert-to, so a conversion option has nothing to act on, with a
    // thumbnail as well.
    if (!conversionOption.isEmpty())
        return invalid(commandLineText("PLCommandLineOnlyWithConvert").arg(conversionOption));
    if (thumbnail) {
        // Exactly two: the file to draw and the picture to write, in this order.
        if (line.files.size() != 2)
            return invalid(commandLineText("PLCommandLineThumbnailFiles"));
        line.mode = Mode::Thumbnail;
        return line;
    }
    if (!sizeOption.isEmpty())
        return invalid(commandLineText("PLCommandLineOnlyWithThumbnail").arg(sizeOption));
    // The mode is still Open, and an empty list of files is allowed.
    return line;
}
