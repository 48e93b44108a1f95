/*
 * Lists printers and their papers through Qt, with every paper turned to portrait. One shared list
 * serves all callers and can be replaced; a fixed set of papers stands in when no particular
 * printer is meant.
 */
#include "printing/ui/PLPrinterList.h"

#include <QPrinterInfo>

namespace {

std::shared_ptr<PLPrinterList>& sharedPrinterList()
{
    static std::shared_ptr<PLPrinterList> list;
    return list;
}

PLPaperChoice paperChoice(const QPageSize& size)
{
    QSizeF points = size.sizePoints();
    // A paper reported as 842 by 595 becomes 595 by 842; its name stays as it is.
    if (points.width() > points.height())
        points.transpose();
    return { size.name(), points };
}

} // namespace

QStringList PLPrinterList::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QList<PLPaperChoice> PLPrinterList::papersOfPrinter(const QString& name) const
{
    QList<PLPaperChoice> papers;
    const QPrinterInfo printer = QPrinterInfo::printerInfo(name);
    // An unknown printer name gives an empty list, not the generic papers.
    if (printer.isNull())
        return papers;
    for (const QPageSize& size : printer.supportedPageSizes())
        papers.append(paperChoice(size));
    return papers;
}

std::shared_ptr<PLPrinterList> PLPrinterList::shared()
{
    std::shared_ptr<PLPrinterList>& list = sharedPrinterList();
    // Made on first demand, and again after setShared was given null. Callers share ownership, so
    // a list they hold outlives its replacement.
    if (!list)
        list = std::make_shared<PLPrinterList>();
    return list;
}

void PLPrinterList::setShared(std::shared_ptr<PLPrinterList> list)
{
    sharedPrinterList() = std::move(list);
}

bool PLPrinterList::isGenericPrinterName(const QString& name, const QString& allPrintersText)
{
    return name.isEmpty() || name == QLatin1String(" ") || name == allPrintersText;
}

QList<PLPaperChoice> PLPrinterList::genericPapers()
{
    QList<PLPaperChoice> papers;
    for (const QPageSize::PageSizeId id : { QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5,
             QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive })
        papers.append(paperChoice(QPageSize(id)));
    return papers;
}
