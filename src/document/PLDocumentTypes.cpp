#include "document/PLDocumentTypes.h"

#include <QFileInfo>
#include <QHash>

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
    return type == PLMPPType || type == PLMSProjectDocumentType || type == PLProjectLibreMPPType;
}

QStringList importableTypesForProjects()
{
    return { QStringLiteral("plp6"), QStringLiteral("plp4"), QStringLiteral("plp3"), QStringLiteral("plt6"),
        QStringLiteral("plt4"), QStringLiteral("plt3"), QStringLiteral("mpp"), QStringLiteral("xml") };
}

QStringList importableTypesForTasks()
{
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
