#pragma once

#include "model/entries/PLEntry.h"

#include <QRectF>
#include <QSizeF>

class QObject;

/// The drawable base of a task: the bounds a view gave it, the view that draws it and its highlight.
/// The drawing itself belongs to the views.
class PLDrawableElement : public PLEntry
{
public:
    ~PLDrawableElement() override;

    /// The view that draws the element (not owned); null by default.
    QObject* controlView() const { return m_controlView; }
    void setControlView(QObject* view) { m_controlView = view; }
    const QRectF& bounds() const { return m_bounds; }
    void setBounds(const QRectF& bounds) { m_bounds = bounds; }
    bool isHighlighted() const { return m_isHighlighted; }
    void setHighlighted(bool highlighted)
    {
        if (highlighted != m_isHighlighted)
            m_isHighlighted = highlighted;
    }
    /// The size the element needs; a zero size unless the kind measures itself.
    virtual QSizeF cellSize() const { return QSizeF(); }

protected:
    PLDrawableElement();

private:
    QObject* m_controlView = nullptr;
    QRectF m_bounds;
    bool m_isHighlighted = false;
};
