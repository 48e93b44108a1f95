#pragma once

#include <QMutex>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

/// The page set-up a document keeps for the print system: the chosen printer and the page layout (paper,
/// orientation, margins). Readers on other threads take it under its lock, one whole value at a time.
class PLPageSetup
{
public:
    /// The locale's usual paper (Letter where the US measurement system is used, else A4), portrait.
    PLPageSetup();

    QPageLayout pageLayout() const;
    void setPageLayout(const QPageLayout& layout);
    QString printerName() const;
    void setPrinterName(const QString& name);

    /// The paper size in points in the layout's orientation (width across).
    QSizeF paperSize() const;
    /// The paper's name for the user; empty when the paper has none.
    QString localizedPaperName() const;

    static QPageSize defaultPageSize();
    /// The application's page set-up, which new print settings take their paper from.
    static PLPageSetup& shared();

private:
    mutable QMutex m_lock;
    QPageLayout m_layout;
    QString m_printerName;
};
