#pragma once

#include "viewconfig/PLGridViewDisplayConfig.h"

/// The configuration of the task sheet (standard view PLTaskSheet): the task columns of the project.
class PLTaskSheetDisplayConfig : public PLGridViewDisplayConfig
{
public:
    QString viewClass() const override { return QStringLiteral("PLContentViewTasks"); }
    QStringList displayTypes() const override;
    const PLGridColumnClass& gridColumnsClass() const override;
    PLGridColumn* gridColumns() const override;
    int32_t filterType() const override { return 1; }
    bool isCustomSort() const override;

    static QString className() { return QStringLiteral("PLTaskSheetDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
};
