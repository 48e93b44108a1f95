/*
 * Shows the current view's scale in a combo box and writes the user's choice back to the
 * configuration. Notifications from the document lead to updateZoomButton, which reads the scale
 * and selects a level or a temporary custom item. A choice by the user goes through changeScale,
 * which turns the item's tag into a factor and refreshes the box.
 */
#include "shell/ui/PLZoomPopUpButton.h"

#include "foundation/PLZoomSteps.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <cmath>

namespace {

// Has to equal customZoomIndex: the custom item is appended after these levels and later removed
// by that index.
constexpr int zoomPopUpLevelCount = 8;

} // namespace

PLZoomPopUpButton::PLZoomPopUpButton(QWidget* parent)
    : QComboBox(parent)
{
    setFixedSize(70, 27);
    setFocusPolicy(Qt::NoFocus);
    for (int index = 0; index < zoomPopUpLevelCount; ++index) {
        const int percent = int(std::lround(zoomFactorForIndex(index) * 100));
        addItem(QStringLiteral("%1%").arg(percent));
        setItemData(index, qint64(percent), tagRole);
    }
    setCurrentIndex(2);
    // `activated` is sent only for a choice by the user, so the setCurrentIndex calls here and in
    // updateZoomButton do not write the scale back.
    connect(this, &QComboBox::activated, this, [this](int) { changeScale(); });
}

PLProject* PLZoomPopUpButton::project() const
{
    return m_document ? m_document->project() : nullptr;
}

void PLZoomPopUpButton::setDocument(PLDocumentInterface* document)
{
    // The old observers go first, so that no change in the previous document refreshes the box.
    // The document is held as a plain pointer, so setDocument(nullptr) must be called before it is
    // destroyed.
    m_observers.clear();
    m_document = document;
    if (document) {
        // Gives the address of the complete object, which can differ from the interface pointer
        // under multiple inheritance; senders are matched by address.
        const void* sender = dynamic_cast<const void*>(document);
        for (const QString& name : { PLDisplayConfigDidChanged, CurrentViewDidChange }) {
            m_observers.push_back(PLNotificationCenter::defaultCenter().observe(
                name, sender, [this](const PLNotification&) { updateZoomButton(); }));
        }
    }
    updateZoomButton();
}

QString PLZoomPopUpButton::customZoomTitle(int percent)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLCustomZoomTitle")).arg(percent);
}

void PLZoomPopUpButton::updateZoomButton()
{
    PLProject* project = this->project();
    const PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    const double scale = config ? config->scaleFactor() : 1.0;
    const int64_t index = zoomIndexForFactor(scale);
    // For 0.29 the product is 28.999999999999996, which would show as 28 without the added 1e-9. A
    // scale of 0.756 shows as 75.
    if (index == customZoomIndex) {
        // Truncated, with room for the binary error of a factor such as 0.29.
        const int percent = int(std::trunc(scale * 100 + 1e-9));
        if (count() > zoomPopUpLevelCount) {
            setItemText(count() - 1, customZoomTitle(percent));
            setItemData(count() - 1, qint64(percent), tagRole);
        } else {
            addItem(customZoomTitle(percent));
            setItemData(count() - 1, qint64(percent), tagRole);
        }
    } else if (count() > zoomPopUpLevelCount) {
        removeItem(customZoomIndex);
    }
    // Comes last because index 8 can be selected only once the custom item exists.
    setCurrentIndex(int(index));
}

void PLZoomPopUpButton::changeScale()
{
    PLProject* project = this->project();
    PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    const int index = currentIndex();
    if (!config || index < 0)
        return;
    // The tag is a whole percentage, so 50 becomes 0.5. Choosing a custom item shown as 75 sets
    // exactly 0.75, even if the scale was 0.756.
    config->setScaleFactor(double(tagAt(index)) / 100);
    updateZoomButton();
}
