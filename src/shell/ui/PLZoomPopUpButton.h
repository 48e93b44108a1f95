#pragma once

#include "platform/PLNotificationCenter.h"

#include <QComboBox>

#include <vector>

class PLDocumentInterface;
class PLProject;

/// The zoom pop-up of the document toolbar: the eight zoom levels (tags 50 to 400), and a ninth item for a
/// scale that is none of them. Choosing sets the current view's scale (undoable); it follows the scale.
class PLZoomPopUpButton : public QComboBox
{
public:
    static constexpr int tagRole = Qt::UserRole + 1;
    /// The item of a custom scale.
    static constexpr int customZoomIndex = 8;

    explicit PLZoomPopUpButton(QWidget* parent = nullptr);

    /// Follows the document's current view (null stops).
    void setDocument(PLDocumentInterface* document);
    PLProject* project() const;

    /// Shows the current view's scale: its level, or the ninth item titled with its percentage.
    void updateZoomButton();
    /// Sets the current view's scale from the selected item's tag.
    void changeScale();
    qint64 tagAt(int index) const { return itemData(index, tagRole).toLongLong(); }
    /// The title of the custom item for a percentage ("%i%%" of the string table).
    static QString customZoomTitle(int percent);

private:
    PLDocumentInterface* m_document = nullptr;
    std::vector<PLObserverToken> m_observers;
};
