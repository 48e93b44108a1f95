/*
 * Offers five image formats as the name filters of a save panel and turns the filter chosen there
 * back into a file extension. initProps builds one filter for each tag in the order of formatTags,
 * and selectedType relies on that shared order to get from a filter's position to its tag.
 */
#include "exchange/ui/PLSaveImageAccessoryView.h"

#include "platform/PLLocalizedString.h"

#include <QFileDialog>

namespace {

const char* titleKeyForTag(int tag)
{
    switch (tag) {
    case 1:
        return "PLImageTypeBMP";
    case 2:
        return "PLImageTypeGIF";
    case 3:
        return "PLImageTypeJPG";
    case 4:
        return "PLImageTypePNG";
    default:
        return "PLImageTypeTIF";
    }
}

} // namespace

const QList<int>& PLSaveImageAccessoryView::formatTags()
{
    static const QList<int> tags { 1, 2, 3, 4, 0 };
    return tags;
}

QString PLSaveImageAccessoryView::extensionForTag(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("bmp");
    case 2:
        return QStringLiteral("gif");
    case 3:
        return QStringLiteral("jpg");
    case 4:
        return QStringLiteral("png");
    default:
        return QStringLiteral("tiff");
    }
}

void PLSaveImageAccessoryView::initProps(QFileDialog* savePanel)
{
    m_savePanel = savePanel;
    if (!savePanel)
        return;
    // Emptied first, so that attaching another panel does not add the formats twice.
    m_filters.clear();
    for (const int tag : formatTags()) {
        m_filters.append(
            QStringLiteral("%1 (*.%2)")
                .arg(PLLocalizedString(QStringLiteral("PLExportPropsSheetStrings"), QLatin1String(titleKeyForTag(tag))),
                    extensionForTag(tag)));
    }
    savePanel->setAcceptMode(QFileDialog::AcceptSave);
    savePanel->setNameFilters(m_filters);
    // The chosen format is the only extension the panel accepts and adds.
    QObject::connect(savePanel, &QFileDialog::filterSelected, savePanel,
        [this, savePanel](const QString&) { savePanel->setDefaultSuffix(selectedType()); });
    // Tag 0 stands last in the list, so this selects filter 4.
    savePanel->selectNameFilter(m_filters.value(formatTags().indexOf(0)));
    savePanel->setDefaultSuffix(selectedType());
}

QString PLSaveImageAccessoryView::selectedType() const
{
    if (!m_savePanel)
        return extensionForTag(0);
    // Position 2 gives tag 3 and so "jpg"; a filter that is not in the list gives tag 0, TIFF.
    const qsizetype index = m_filters.indexOf(m_savePanel->selectedNameFilter());
    return extensionForTag(index < 0 ? 0 : formatTags().value(index));
}
