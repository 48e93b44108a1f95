#pragma once

#include "viewconfig/PLContentViewDisplayConfig.h"

/// The configuration of the network diagram (standard view PLTaskNetworkDiagram): boxes of tasks, with
/// critical tasks marked and a zoom of 1.25 from the start and after every reset.
class PLNetworkViewDisplayConfig : public PLContentViewDisplayConfig
{
public:
    QString viewClass() const override { return QStringLiteral("PLContentViewNetworkView"); }
    QStringList displayTypes() const override;
    PLColumnDescriptionMap columns() const override;
    int32_t filterType() const override { return 1; }
    bool isCustomSort() const override;
    bool hasBoxes() const override { return true; }
    std::shared_ptr<PLImage> tableImageForTable(const QString& name) const override;
    void resetOptions() override;

    static QString className() { return QStringLiteral("PLNetworkViewDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }

protected:
    void initWithName(const QString& name, PLProject* project) override;
};
