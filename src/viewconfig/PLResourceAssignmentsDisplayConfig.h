#pragma once

#include "viewconfig/PLGridViewDisplayConfig.h"

class PLResourceAssignmentColumns;

/// The configuration of one assignment grid of the assign-resources window. It has a column catalogue of
/// its own, draws no horizontal table lines and is no view of the project (never in project archives).
class PLResourceAssignmentsDisplayConfig : public PLGridViewDisplayConfig
{
public:
    PLResourceAssignmentsDisplayConfig();
    ~PLResourceAssignmentsDisplayConfig() override;

    QStringList displayTypes() const override;
    const PLGridColumnClass& gridColumnsClass() const override;
    PLGridColumn* gridColumns() const override;
    void resetOptions() override;
    void setCurrentTheme(const QString& theme) override;

    static QString className() { return QStringLiteral("PLResourceAssignmentsDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    bool initWithCoder(PLArchiveReader& coder) override;

protected:
    void initWithName(const QString& name, PLProject* project) override;

private:
    std::shared_ptr<PLResourceAssignmentColumns> m_columns;
};
