/*
 * Prints one time-phased item as text for debug output and, through PrintTo, for GoogleTest
 * messages; PrintTo reuses the QDebug operator, so both show the same form.
 */
#include "model/PLXMLTimephaseDataItem.h"

#include "foundation/PLCommonHelpers.h"

#include <QDebug>

#include <ostream>

QDebug operator<<(QDebug debug, const PLXMLTimephaseDataItem& item)
{
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "TimephasedData(type " << item.type() << ", uid " << item.uid() << ", "
                              << xmlStringFromDateTime(item.start()) << " to " << xmlStringFromDateTime(item.finish())
                              << ", unit " << item.unit() << ", value " << item.value() << ')';
    return debug;
}

void PrintTo(const PLXMLTimephaseDataItem& item, std::ostream* os)
{
    QString text;
    QDebug(&text) << item;
    *os << text.toStdString();
}
