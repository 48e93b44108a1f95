#pragma once

#include "viewconfig/PLGridViewDisplayConfig.h"

/// The configuration of the resource sheet (standard view PLResourceSheet): the resource columns of the
/// project.
class PLResourceSheetDisplayConfig : public PLGridViewDisplayConfig
{
public:
    QString viewClass() const override { return QStringLiteral("PLContentViewResources"); }
    QStringList displayTypes() const override;
    const PLGridColumnClass& gridColumnsClass() const override;
    PLGridColumn* gridColumns() const override;
    int32_t filterType() const override { return 2; }
    bool isCustomSort() const override;

    static QString className() { return QStringLiteral("PLResourceSheetDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
};
