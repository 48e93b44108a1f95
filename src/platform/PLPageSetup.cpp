/*
 * Keeps one page layout and one printer name behind a single mutex; getters return copies, so
 * changing part of the layout means editing a copy and setting it back.
 */
#include "platform/PLPageSetup.h"

#include <QLocale>
#include <QMarginsF>
#include <QRect>

PLPageSetup::PLPageSetup()
    : m_layout(defaultPageSize(), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point)
{ }

QPageSize PLPageSetup::defaultPageSize()
{
    // Only the US system selects Letter: en_US gives Letter, en_GB (ImperialUKSystem) gives A4.
    const bool usesLetter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(usesLetter ? QPageSize::Letter : QPageSize::A4);
}

PLPageSetup& PLPageSetup::shared()
{
    // Built on the first call, so the default locale at that moment decides the paper.
    static PLPageSetup setup;
    return setup;
}

QPageLayout PLPageSetup::pageLayout() const
{
    QMutexLocker locker(&m_lock);
    return m_layout;
}

void PLPageSetup::setPageLayout(const QPageLayout& layout)
{
    QMutexLocker locker(&m_lock);
    m_layout = layout;
}

QString PLPageSetup::printerName() const
{
    QMutexLocker locker(&m_lock);
    return m_printerName;
}

void PLPageSetup::setPrinterName(const QString& name)
{
    QMutexLocker locker(&m_lock);
    m_printerName = name;
}

QSizeF PLPageSetup::paperSize() const
{
    QMutexLocker locker(&m_lock);
    // The full rectangle ignores margins: A4 gives 595 x 842 in portrait, 842 x 595 in landscape.
    return m_layout.fullRectPoints().size();
}

QString PLPageSetup::localizedPaperName() const
{
    QMutexLocker locker(&m_lock);
    return m_layout.pageSize().isValid() ? m_layout.pageSize().name() : QString();
}
