#pragma once

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>

#include <memory>

/// One paper a printer offers: its name and its portrait size in points.
struct PLPaperChoice
{
    QString name;
    QSizeF size;
    bool operator==(const PLPaperChoice& other) const = default;
};

/// The printers of the system and their papers, behind an interface so that tests give a list of their own.
class PLPrinterList
{
public:
    virtual ~PLPrinterList() = default;
    virtual QStringList printerNames() const;
    /// The papers of a named printer, portrait, in the printer's order.
    virtual QList<PLPaperChoice> papersOfPrinter(const QString& name) const;

    /// The list the preview asks; the system's unless a test set another.
    static std::shared_ptr<PLPrinterList> shared();
    static void setShared(std::shared_ptr<PLPrinterList> list);

    /// Whether a name means no particular printer: none, empty, a single space or the "any printer" text.
    static bool isGenericPrinterName(const QString& name, const QString& allPrintersText);
    /// The standard papers offered for no particular printer.
    static QList<PLPaperChoice> genericPapers();
};
