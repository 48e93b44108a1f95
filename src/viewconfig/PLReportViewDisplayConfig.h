#pragma once

#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QMap>

/// What a user chose for one report: the unit of its periods (automatic: the project's length decides) and
/// the task filter of its task tables (empty: every task).
struct PLReportSettings
{
    /// The stored timescale unit (2 months, 1 quarters, 3 weeks), or -1 for automatic.
    int32_t periodUnit = -1;
    QString taskFilter;
    bool operator==(const PLReportSettings& other) const = default;
};

/// The configuration of a report view: the five standard reports play the part of tables (the current table
/// is the report shown), no custom views or tables, and the name of the object that draws the reports. None of
/// the standard views is a report; a document that carries a report configuration reads and writes it back.
class PLReportViewDisplayConfig : public PLContentViewDisplayConfig
{
public:
    QString viewClass() const override { return QStringLiteral("PLContentViewReportView"); }
    bool hasTables() const override { return true; }
    /// "PLReport1" … "PLReport5".
    QStringList standardTableNames() const override;
    std::shared_ptr<PLImage> tableImageForTable(const QString& name) const override;
    int32_t filterType() const override { return 0; }
    /// The name under which the reports' drawer is found.
    QString reportDrawerClassName() const { return QStringLiteral("PLReportDrawer"); }

    /// The settings of a report; automatic periods and no filter until chosen.
    PLReportSettings settingsForReport(const QString& report) const { return m_reportSettings.value(report); }
    /// Stores the settings of a report with an undo step, and tells the views.
    void setSettingsForReport(const QString& report, const PLReportSettings& settings);

    static QString className() { return QStringLiteral("PLReportViewDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    /// A report read without a current report shows the first one: the view needs a report to pick its drawer.
    bool initWithCoder(PLArchiveReader& coder) override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;

protected:
    void initWithName(const QString& name, PLProject* project) override;

private:
    QMap<QString, PLReportSettings> m_reportSettings;
};
