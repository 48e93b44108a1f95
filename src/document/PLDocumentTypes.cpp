/*
 * Ties file-name extensions, document type identifiers and the filters of file panels together.
 * One table turns a path's extension into a type; fixed lists say which types are read or written
 * and which extensions each import command offers. Such an extension list is what fileTypeFilters
 * takes: it groups the extensions by the kinds table, turns each group into wildcard patterns and
 * sets them into localized names. Both tables are built on first use and only read afterwards.
 */
#include "document/PLDocumentTypes.h"

#include "platform/PLLocalizedString.h"

#include <QFileInfo>
#include <QHash>

#include <array>

QString documentTypeForPath(const QString& path)
{
    static const QHash<QString, QString> byExtension {
        { QStringLiteral("plp6"), PLProject6Type },
        { QStringLiteral("plt6"), PLTemplate6Type },
        { QStringLiteral("plp4"), PLProject4Type },
        { QStringLiteral("plt4"), PLTemplate4Type },
        { QStringLiteral("plp3"), PLProject3Type },
        { QStringLiteral("plt3"), PLTemplate3Type },
        { QStringLiteral("xml"), PLXMLType },
        { QStringLiteral("mpp"), PLMPPType },
    };
    // Only the part after the last dot counts: "plan.old.PLP6" gives "plp6" and so PLProject6Type.
    // A missing or unknown suffix gives the hash's default, a null QString.
    return byExtension.value(QFileInfo(path).suffix().toLower());
}

QStringList readableDocumentTypes()
{
    return { PLProject6Type, PLTemplate6Type, PLProject4Type, PLTemplate4Type, PLProject3Type, PLTemplate3Type,
        PLMPPType, PLMSProjectDocumentType, PLProjectLibreMPPType, PLXMLType };
}

QStringList writableDocumentTypes()
{
    return { PLProject6Type };
}

bool isNativeDocumentType(const QString& type)
{
    return type == PLProject6Type;
}

bool isMPPDocumentType(const QString& type)
{
    // Of these three, documentTypeForPath gives only PLMPPType; the other two can match only when
    // the identifier comes from elsewhere.
    return type == PLMPPType || type == PLMSProjectDocumentType || type == PLProjectLibreMPPType;
}

QStringList importableTypesForProjects()
{
    return { QStringLiteral("plp6"), QStringLiteral("plp4"), QStringLiteral("plp3"), QStringLiteral("plt6"),
        QStringLiteral("plt4"), QStringLiteral("plt3"), QStringLiteral("mpp"), QStringLiteral("xml") };
}

QStringList importableTypesForTasks()
{
    // Built on the project list, so an extension added there is offered here and for resources
    // too; the list for styles stands apart.
    return importableTypesForProjects()
        + QStringList { QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("ics"), QStringLiteral("vcs"),
              QStringLiteral("opml") };
}

QStringList importableTypesForResources()
{
    return importableTypesForProjects() + QStringList { QStringLiteral("txt"), QStringLiteral("csv") };
}

QStringList importableTypesForStyles()
{
    return { QStringLiteral("plp6"), QStringLiteral("plp4"), QStringLiteral("plp3"), QStringLiteral("plt6"),
        QStringLiteral("plt4"), QStringLiteral("plt3") };
}

namespace {

struct FileKind
{
    const char* nameKey;
    QStringList extensions;
};

// The order here is the order of the filters in the panel. An extension belongs in one kind only,
// or it would be listed under two filters.
const std::array<FileKind, 5>& fileKinds()
{
    static const std::array<FileKind, 5> kinds { {
        { "PLFileTypePlenko",
            { QStringLiteral("plp6"), QStringLiteral("plp4"), QStringLiteral("plp3"), QStringLiteral("plt6"),
                QStringLiteral("plt4"), QStringLiteral("plt3") } },
        { "PLFileTypeMicrosoftProject", { QStringLiteral("mpp"), QStringLiteral("xml") } },
        { "PLFileTypeText", { QStringLiteral("txt"), QStringLiteral("csv") } },
        { "PLFileTypeCalendar", { QStringLiteral("ics"), QStringLiteral("vcs") } },
        { "PLFileTypeOPML", { QStringLiteral("opml") } },
    } };
    return kinds;
}

QString filePatterns(const QStringList& extensions)
{
    QStringList patterns;
    // For "mpp" and "xml" the result is "*.mpp *.MPP *.xml *.XML".
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension.toLower() << QStringLiteral("*.") + extension.toUpper();
    return patterns.join(u' ');
}

QString namedFilter(const char* key, const QString& patterns)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key)).arg(patterns);
}

} // namespace

QStringList fileTypeFilters(const QStringList& extensions, bool allFiles)
{
    QStringList named;
    QStringList listed;
    for (const FileKind& kind : fileKinds()) {
        QStringList own;
        for (const QString& extension : kind.extensions) {
            // The table's spelling and order win over the caller's, and an extension passed twice
            // is taken once.
            if (extensions.contains(extension, Qt::CaseInsensitive))
                own.append(extension);
        }
        if (own.isEmpty())
            continue;
        listed += own;
        named.append(namedFilter(kind.nameKey, filePatterns(own)));
    }
    // An extension of no kind stands under its own name.
    for (const QString& extension : extensions) {
        // Appending to the list as it goes keeps a repeated unknown extension from getting a
        // second filter.
        if (!listed.contains(extension, Qt::CaseInsensitive)) {
            listed.append(extension);
            // Each arg() fills the lowest-numbered marker left, so the patterns go in first and
            // the upper-case extension second.
            named.append(namedFilter("PLFileTypeOther", filePatterns({ extension })).arg(extension.toUpper()));
        }
    }
    QStringList filters;
    // The styles list falls into one kind and gets one filter; the resources list makes three
    // kinds, so four filters with the combined one.
    if (named.size() > 1)
        filters.append(namedFilter("PLFileTypeAllReadable", filePatterns(listed)));
    filters += named;
    if (allFiles)
        filters.append(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLFileTypeAll")));
    return filters;
}
