/*
 * Paints one task box enlarged in the middle of a translucent widget. The size comes from the
 * project's standard style, the look from the box's own style. The box is held by a plain pointer
 * without ownership, so it must be replaced or cleared before the box is destroyed.
 */
#include "views/network/ui/PLBoxMagnifierView.h"

#include "foundation/PLDrawContext.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"
#include "views/gantt/PLTaskBoxRenderer.h"
#include "views/network/PLBox.h"
#include "views/network/PLNetworkLayout.h"

#include <QPainter>

#include <cmath>

PLBoxMagnifierView::PLBoxMagnifierView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PLBoxMagnifierView::setBox(const PLBox* box)
{
    m_box = box;
    update();
}

QSizeF PLBoxMagnifierView::boxSize() const
{
    if (!m_box || !m_box->task())
        return {};
    // Every magnified box has the standard normal box's size, whatever the diagram's or the task's style.
    QSizeF reference(180, 60);
    // The 180 by 60 reference stays in force when the project, its style manager, the named style,
    // its box style or a non-empty size is missing.
    const PLProject* project = m_box->task()->project();
    if (project && project->styleManager()) {
        if (const PLStylePtr normal = project->styleManager()->standardStyleWithName(PLTaskTypeNormal)) {
            if (normal->boxStyle() && !normal->boxStyle()->boxSize().isEmpty())
                reference = normal->boxStyle()->boxSize();
        }
    }
    return PLNetworkLayout::boxSizeForScale(reference, magnification);
}

void PLBoxMagnifierView::paintEvent(QPaintEvent*)
{
    // Painting needs the style too, so a box without one still has a size but shows nothing.
    if (!m_box || !m_box->task() || !m_box->style())
        return;
    const QSizeF size = boxSize();
    // Rounding up puts the frame's origin on whole coordinates: a width of 304 around a box of 225
    // gives 39.5, hence 40.
    const QRectF frame(std::ceil((width() - size.width()) / 2), std::ceil((height() - size.height()) / 2), size.width(),
        size.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Passing false draws the box unselected, even if it is selected in the diagram.
    drawTaskBox(painter, *m_box->task(), frame, *m_box->style(), PLDrawContext::screen(magnification), false);
}
