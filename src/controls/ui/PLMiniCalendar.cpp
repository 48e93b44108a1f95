/*
 * Shows a month calendar by handing dates, week rules and pointer events to m_model and painting
 * what it holds. The model does not repaint the widget, so the setters here call update after each
 * change. A press on the title opens a menu of years, whose actions come back through setYear.
 */
#include "controls/ui/PLMiniCalendar.h"

#include "controls/PLMiniCalendarRenderer.h"
#include "platform/PLFontManager.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

PLMiniCalendar::PLMiniCalendar(QWidget* parent)
    : QWidget(parent)
    , m_model(QFontMetricsF(boldSystemFontOfSize(10)).height())
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent, m_drawBackground);
}

PLMiniCalendar::~PLMiniCalendar() = default;

QSize PLMiniCalendar::sizeHint() const
{
    return { int(PLMiniCalendarModel::kWidth), int(PLMiniCalendarModel::kHeight) };
}

void PLMiniCalendar::resizeEvent(QResizeEvent* event)
{
    // The corrective resize sends another resize event, which finds the right size and ends there.
    QWidget::resizeEvent(event);
    // Whatever frame it is given, the calendar keeps its size.
    if (size() != sizeHint())
        resize(sizeHint());
}

void PLMiniCalendar::setDrawBackground(bool drawBackground)
{
    m_drawBackground = drawBackground;
    // With this attribute Qt does not erase the widget before painting, so it has to follow the
    // flag: without a painted background, old pixels would show through.
    setAttribute(Qt::WA_OpaquePaintEvent, drawBackground);
    update();
}

void PLMiniCalendar::setWeekStartDay(uint32_t day)
{
    m_model.setWeekStartDay(day);
    update();
}

void PLMiniCalendar::setFirstWeekStarts(PLFirstWeekRule rule)
{
    m_model.setFirstWeekStarts(rule);
    update();
}

void PLMiniCalendar::setSelectedDay(PLDateTime date)
{
    m_model.setSelectedDay(date);
    update();
}

void PLMiniCalendar::setVisibleMonth(PLDateTime month)
{
    m_model.setVisibleMonth(month);
    update();
}

void PLMiniCalendar::previousMonth()
{
    m_model.previousMonth();
    update();
}

void PLMiniCalendar::nextMonth()
{
    m_model.nextMonth();
    update();
}

void PLMiniCalendar::gotoToday()
{
    m_model.gotoToday();
    update();
}

void PLMiniCalendar::setYear(int64_t year)
{
    m_model.setYear(year);
    update();
}

void PLMiniCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The standard look is the base; the palette is read at each paint, so a palette change needs
    // no extra bookkeeping here.
    PLMiniCalendarLook look = PLMiniCalendarLook::standard(m_model);
    const QPalette& pal = palette();
    look.background = pal.color(QPalette::Base);
    look.drawBackground = m_drawBackground;
    look.text = pal.color(QPalette::Text);
    QColor secondary = pal.color(QPalette::Text);
    secondary.setAlphaF(0.5f);
    look.secondaryText = secondary;
    // A channel of 0.2 becomes 0.2 * 0.7 + 0.3 = 0.44, while 1.0 stays 1.0.
    const QColor highlight = pal.color(QPalette::Highlight);
    // The selection colour blended 30 % toward white.
    look.selection = QColor::fromRgbF(
        highlight.redF() * 0.7f + 0.3f, highlight.greenF() * 0.7f + 0.3f, highlight.blueF() * 0.7f + 0.3f);
    look.enabled = isEnabled();
    PLMiniCalendarRenderer::paint(painter, m_model, look);
}

void PLMiniCalendar::buildYearMenu()
{
    if (!m_yearMenu)
        m_yearMenu = new QMenu(this);
    // The menu object is reused. Clearing deletes the old actions, which the menu owns, and their
    // connections go with them.
    m_yearMenu->clear();
    const int64_t year = m_model.currentYear();
    // If 2024 is shown, the entries run from 2019 to 2029.
    for (int64_t y = year - 5; y <= year + 5; ++y) {
        QAction* action = m_yearMenu->addAction(QString::number(y));
        action->setCheckable(true);
        action->setChecked(y == year);
        action->setData(qlonglong(y));
        connect(action, &QAction::triggered, this, [this, y] { setYear(y); });
    }
}

void PLMiniCalendar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    const auto hit = m_model.mousePressed(event->position());
    if (hit == PLMiniCalendarModel::Hit::YearMenu) {
        buildYearMenu();
        const QRectF title = m_model.monthAndYearRect();
        // popup returns at once; the chosen year arrives later through the action's triggered
        // signal.
        m_yearMenu->popup(mapToGlobal(title.bottomLeft().toPoint()));
        return;
    }
    update();
}

void PLMiniCalendar::mouseMoveEvent(QMouseEvent* event)
{
    // This class does not switch mouse tracking on, so by default moves come only while a button
    // is held.
    m_model.mouseMoved(event->position());
}

void PLMiniCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_model.mouseReleased(event->position());
    update();
}
