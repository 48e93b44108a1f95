/*
 * Archives, restores and duplicates one availability period; encoding and decoding share the same
 * three key constants, so changing a key string would leave values already archived under the old
 * one unfound.
 */
#include "model/resources/PLResourceAvailabilityItem.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <cmath>

namespace {

const QString FromKey = QStringLiteral("PLResourceAvailabilityItemFrom");
const QString ToKey = QStringLiteral("PLResourceAvailabilityItemTo");
const QString UnitsKey = QStringLiteral("PLResourceAvailabilityItemUnits");

} // namespace

std::shared_ptr<PLResourceAvailabilityItem> PLResourceAvailabilityItem::copy() const
{
    return std::make_shared<PLResourceAvailabilityItem>(*this);
}

void PLResourceAvailabilityItem::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt64(m_from, FromKey);
    coder.encodeInt64(m_to, ToKey);
    coder.encodeDouble(m_units, UnitsKey);
}

bool PLResourceAvailabilityItem::initWithCoder(PLArchiveReader& coder)
{
    m_from = checkedFileDate(coder.decodeInt64(FromKey));
    m_to = checkedFileDate(coder.decodeInt64(ToKey));
    // NaN, infinities and negative values become 1.0, but 0 is kept, so a period stored with no
    // availability stays at 0 after loading.
    const double units = coder.decodeDouble(UnitsKey);
    // Damaged units read as fully available.
    m_units = std::isfinite(units) && units >= 0 ? units : 1.0;
    return true;
}

void PLResourceAvailabilityItem::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLResourceAvailabilityItem>(className());
}
