#pragma once

#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"

#include <QString>

#include <memory>

/// One period in which a resource is available at a units value. The importers fill the list; it is kept,
/// archived and copied with the resource.
class PLResourceAvailabilityItem : public PLCoding
{
public:
    PLResourceAvailabilityItem() = default;

    static QString className() { return QStringLiteral("PLResourceAvailabilityItem"); }
    static void registerArchiveClass();

    std::shared_ptr<PLResourceAvailabilityItem> copy() const;

    /// First minute of the period.
    PLDateTime from() const { return m_from; }
    void setFrom(PLDateTime date) { m_from = date; }
    PLDateTime to() const { return m_to; }
    void setTo(PLDateTime date) { m_to = date; }
    /// Available units as a fraction (1.0 = 100 %).
    double units() const { return m_units; }
    void setUnits(double units) { m_units = units; }

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    PLDateTime m_from = PLNoDate;
    PLDateTime m_to = PLNoDate;
    double m_units = 1.0;
};
