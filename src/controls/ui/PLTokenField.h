#pragma once

#include "controls/PLTokenItem.h"
#include "controls/ui/PLTokenFieldDelegate.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QMimeData;
class QScrollArea;

/// A list of objects shown as rounded tokens that flow from left to right and wrap into rows, inside a
/// scroll area. Tokens are selected with the mouse (click, Shift from the anchor, Command toggling), deleted
/// with the delete keys, opened with a double click, given a menu chevron, dragged out and dropped in; each
/// action goes to the delegate, which owns the list and sets it again when it changes.
class PLTokenField : public QWidget
{
public:
    explicit PLTokenField(QWidget* parent = nullptr);
    ~PLTokenField() override;

    /// Rebuilds the tokens from the objects (not owned) and lays them out; the selection is cleared.
    void setObjectValue(const QList<PLTokenItemRepresentedObject*>& objects);
    const QList<PLTokenItemRepresentedObject*>& objectValue() const { return m_objectValue; }
    /// Lays the tokens out again for the scroll area's new width.
    void scrollViewFrameDidChange();

    const std::vector<std::unique_ptr<PLTokenItem>>& items() const { return m_items; }
    const std::set<qsizetype>& selectedIndexes() const { return m_selectedIndexes; }
    QList<PLTokenItem*> selectedItems() const;
    QList<PLTokenItemRepresentedObject*> selectedRepresentedObjects() const;
    PLTokenItem* currentItemUnderMouse() const { return m_currentItemUnderMouse; }
    PLTokenItem* itemAtPoint(const QPointF& point) const;
    /// Scrolls to the top of the last token of that very object; nothing when no token stands for it.
    void scrollRepresentedObjectIntoView(PLTokenItemRepresentedObject* object);
    void shiftClickedTokenAtIndex(qsizetype index);
    void commandClickedTokenAtIndex(qsizetype index);

    double rowHeight() const;
    int controlSize() const { return m_controlSize; }
    void setControlSize(int size);
    const QString& placeholderString() const { return m_placeholderString; }
    void setPlaceholderString(const QString& text);
    double maxHeight() const { return m_maxHeight; }
    void setMaxHeight(double height) { m_maxHeight = height; }
    /// The height the layout writes for the enclosing scroll area (needed height + 2); none by default.
    void setScrollViewHeightConstraint(std::function<void(double)> constraint)
    {
        m_scrollViewHeightConstraint = std::move(constraint);
    }
    QSizeF neededSize() const { return m_neededSize; }

    PLTokenFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLTokenFieldDelegate* delegate) { m_delegate = delegate; }
    /// The MIME type that drops must carry (`text/uri-list` for files); empty refuses every drop.
    const QString& acceptedPBoardType() const { return m_acceptedPBoardType; }
    void setAcceptedPBoardType(const QString& type);
    const QByteArray& draggedData() const { return m_draggedData; }
    void setDraggedData(const QByteArray& data) { m_draggedData = data; }
    /// An image of the selected tokens, for the delegate's drag.
    QImage dragImage() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* enclosingScrollArea() const;
    double availableWidth() const;
    /// Flows the tokens into the width; answers the needed height.
    double flowTokens(double width);
    void applyNeededHeight(double width, double neededHeight, bool limitToMaxHeight);
    void press(QMouseEvent* event, bool doubleClick);
    void finishClick(const QPointF& point);
    void selectionDidChange();
    void watchScrollArea();

    std::vector<std::unique_ptr<PLTokenItem>> m_items;
    std::set<qsizetype> m_selectedIndexes;
    PLTokenItem* m_currentItemUnderMouse = nullptr;
    int m_controlSize = 0;
    QString m_placeholderString;
    QSizeF m_neededSize;
    std::function<void(double)> m_scrollViewHeightConstraint;
    double m_maxHeight = 0.0;
    QList<PLTokenItemRepresentedObject*> m_objectValue;
    QString m_acceptedPBoardType;
    QByteArray m_draggedData;
    PLTokenFieldDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_watchedViewport;

    // The click being tracked: the token pressed and where.
    qsizetype m_trackedIndex = -1;
    QPointF m_pressPosition;
    std::unique_ptr<QMouseEvent> m_pressEvent;
};
