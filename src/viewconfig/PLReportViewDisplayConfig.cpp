#include "viewconfig/PLReportViewDisplayConfig.h"

#include "foundation/PLImage.h"
#include "platform/PLArchiveClassRegistry.h"

void PLReportViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    PLContentViewDisplayConfig::initWithName(name, project);
    Silently silently(*this);
    setCanHaveCustomView(false);
    setCanHaveCustomTable(false);
    setCurrentTableName(QStringLiteral("PLReport1"));
}

QStringList PLReportViewDisplayConfig::standardTableNames() const
{
    return { QStringLiteral("PLReport1"), QStringLiteral("PLReport2"), QStringLiteral("PLReport3"),
        QStringLiteral("PLReport4"), QStringLiteral("PLReport5") };
}

std::shared_ptr<PLImage> PLReportViewDisplayConfig::tableImageForTable(const QString&) const
{
    return PLImage::imageNamed(QStringLiteral("PLNavigationViewReportTemplate"));
}

bool PLReportViewDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    if (!PLContentViewDisplayConfig::initWithCoder(coder))
        return false;
    setCanHaveCustomView(false);
    setCanHaveCustomTable(false);
    if (currentTableName().isEmpty()) {
        Silently silently(*this);
        setCurrentTableName(QStringLiteral("PLReport1"));
    }
    return true;
}

void PLReportViewDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLReportViewDisplayConfig>(className());
}
