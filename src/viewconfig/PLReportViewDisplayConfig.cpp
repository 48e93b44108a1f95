/*
 * Configures the report view, which offers five fixed tables and no custom ones, and keeps a
 * period unit and a task filter per report. m_reportSettings holds only reports whose settings
 * differ from the defaults; setting, reading and writing all keep to this. Changes go through
 * setSettingsForReport, which also serves as its own undo and redo.
 */
#include "viewconfig/PLReportViewDisplayConfig.h"

#include "foundation/PLImage.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

namespace {

const QString ReportSettingsKey = QStringLiteral("PLReportSettings");
const QString PeriodUnitKey = QStringLiteral("PeriodUnit");
const QString TaskFilterKey = QStringLiteral("TaskFilter");

/// The units a report's periods may take; anything else read from a file is automatic.
int32_t checkedPeriodUnit(const QVariant& value)
{
    bool ok = false;
    const int unit = value.toInt(&ok);
    // So 2 stays 2, while 0, 4 or a value that is no number gives -1.
    return ok && unit >= 1 && unit <= 3 ? unit : -1;
}

} // namespace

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
    // Set after the base class has read its part, so both stay off whatever the archive contained.
    setCanHaveCustomView(false);
    setCanHaveCustomTable(false);
    if (currentTableName().isEmpty()) {
        Silently silently(*this);
        setCurrentTableName(QStringLiteral("PLReport1"));
    }
    // Files written before reports had settings have none: every report starts automatic and unfiltered.
    m_reportSettings.clear();
    const QVariantMap stored = coder.decodeDictionary(ReportSettingsKey);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QVariantMap values = it.value().toMap();
        PLReportSettings settings;
        settings.periodUnit = checkedPeriodUnit(values.value(PeriodUnitKey));
        // A filter that is not stored as a string is ignored and the default stays.
        if (values.value(TaskFilterKey).typeId() == QMetaType::QString)
            settings.taskFilter = values.value(TaskFilterKey).toString();
        // Default settings are not kept, which preserves the rule that an entry means a
        // difference.
        if (!(settings == PLReportSettings {}))
            m_reportSettings.insert(it.key(), settings);
    }
    return true;
}

void PLReportViewDisplayConfig::encodeWithCoder(PLArchiveWriter& coder) const
{
    PLContentViewDisplayConfig::encodeWithCoder(coder);
    // With every report at its defaults the key is left out altogether, and reading then ends with
    // an empty map.
    if (m_reportSettings.isEmpty())
        return;
    QVariantMap stored;
    for (auto it = m_reportSettings.begin(); it != m_reportSettings.end(); ++it)
        stored.insert(
            it.key(), QVariantMap { { PeriodUnitKey, qint64(it->periodUnit) }, { TaskFilterKey, it->taskFilter } });
    coder.encodeObject(stored, ReportSettingsKey);
}

// Unchanged settings register no step and send no notification. The undo step calls this method
// with the old settings, which registers the way back as redo.
void PLReportViewDisplayConfig::setSettingsForReport(const QString& report, const PLReportSettings& settings)
{
    const PLReportSettings old = settingsForReport(report);
    if (old == settings)
        return;
    registerUndoStep(
        [report, old](PLContentViewDisplayConfig& config) {
            // The step receives the base type, so the cast is needed to reach the report settings;
            // another kind of configuration is left untouched.
            if (auto* reports = dynamic_cast<PLReportViewDisplayConfig*>(&config))
                reports->setSettingsForReport(report, old);
        },
        QStringLiteral("PLUndoActionChangeReportSettings"));
    if (settings == PLReportSettings {})
        m_reportSettings.remove(report);
    else
        m_reportSettings.insert(report, settings);
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLReportViewDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLReportViewDisplayConfig>(className());
}
