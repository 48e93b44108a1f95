#pragma once

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

class PLTokenItemRepresentedObject;
class QPainter;
class QPalette;

/// One token of a token field: its title, image, menu chevron and drawing mode, its frame in the field
/// (flipped, y down), and its geometry and drawing.
class PLTokenItem
{
public:
    enum DrawingMode { Normal = 0, UnderMouse = 1, Selected = 2 };

    PLTokenItem();

    /// 0 regular, any other value small: selects the title font.
    int controlSize() const { return m_controlSize; }
    void setControlSize(int size);
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    bool hasMenu() const { return m_hasMenu; }
    void setHasMenu(bool hasMenu) { m_hasMenu = hasMenu; }
    PLTokenItemRepresentedObject* representedObject() const { return m_representedObject; }
    void setRepresentedObject(PLTokenItemRepresentedObject* object) { m_representedObject = object; }
    DrawingMode drawingMode() const { return m_drawingMode; }
    void setDrawingMode(DrawingMode mode) { m_drawingMode = mode; }
    const QRectF& itemRect() const { return m_itemRect; }
    void setItemRect(const QRectF& rect) { m_itemRect = rect; }
    const QFont& titleFont() const { return m_titleFont; }

    /// The size the token needs for its title.
    QSizeF cellSize() const;
    /// The token's size around a title of that size: 8 more wide, 10 more with a menu, as much more again as
    /// it is high with an image; one point higher; whole points.
    QSizeF cellSizeForTitleSize(QSizeF titleSize) const;
    QRectF titleRectForBounds(const QRectF& bounds) const;
    QRectF imageRectForBounds(const QRectF& bounds) const;
    QRectF buttonRectForBounds(const QRectF& bounds) const;
    static QPainterPath tokenPathForBounds(const QRectF& bounds);

    // Colours of a drawing mode; an invalid colour draws nothing.
    static QColor tokenFillColorForDrawingMode(DrawingMode mode, const QPalette& palette);
    static QColor tokenStrokeColorForDrawingMode(DrawingMode mode, const QPalette& palette);
    static QColor tokenTitleColorForDrawingMode(DrawingMode mode, const QPalette& palette);

    /// Draws the token in a frame in its own drawing mode.
    void drawWithFrame(QPainter& painter, const QRectF& frame, const QPalette& palette) const;

private:
    int m_controlSize = 0;
    QFont m_titleFont;
    QImage m_image;
    QString m_title;
    bool m_hasMenu = false;
    PLTokenItemRepresentedObject* m_representedObject = nullptr;
    DrawingMode m_drawingMode = Normal;
    QRectF m_itemRect;
};
