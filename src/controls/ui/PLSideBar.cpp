/*
 * Shows a column of toggle buttons with a marker image that follows the checked one. The buttons
 * lie in a vector in row order and each has its row as its id in the button group, so the group's
 * checked id is the selected row. Clicks and steps to the next or previous button go through
 * buttonClicked, which moves the marker and tells the delegate; selectButtonAtRow moves only the
 * marker. Adding a button or resizing the bar lays everything out again.
 */
#include "controls/ui/PLSideBar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>

namespace {

/// A side-bar button: a toggle drawn by its cell.
class PLSideBarButton : public QAbstractButton
{
public:
    explicit PLSideBarButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
    }

    // Lives inside the button, so the reference that addButton hands out is valid only until
    // removeAllButtons or the end of the bar.
    PLSideBarButtonCell cell;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        cell.drawWithFrame(painter, QRectF(rect()), isChecked());
    }
};

} // namespace

PLSideBar::PLSideBar(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
    , m_selectorImageView(new QLabel(this))
{
    m_group->setExclusive(true);
    m_selectorImageView->setPixmap(QPixmap::fromImage(PLSideBarRenderer::buildSelectionImage(devicePixelRatioF())));
    m_selectorImageView->resize(PLSideBarGeometry::kSelectionImageSize.toSize());
    // The marker lies over the buttons; this lets clicks on it reach the button below.
    m_selectorImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectorImageView->hide();
}

PLSideBar::~PLSideBar()
{
    m_delegate = nullptr;
}

PLSideBarButtonCell& PLSideBar::addButton()
{
    auto* button = new PLSideBarButton(this);
    // Taken before push_back, so the id equals the row: the first button gets 0, the second 1.
    // selectedIndex depends on this match.
    m_group->addButton(button, int(m_buttons.size()));
    connect(button, &QAbstractButton::clicked, this, [this] { buttonClicked(); });
    m_buttons.push_back(button);
    button->show();
    resizeMatrix();
    return button->cell;
}

PLSideBarButtonCell& PLSideBar::addButtonWithTitle(const QString& title)
{
    PLSideBarButtonCell& cell = addButton();
    cell.setTitle(title);
    return cell;
}

PLSideBarButtonCell& PLSideBar::addButtonWithTitle(const QString& title, const QImage& image)
{
    PLSideBarButtonCell& cell = addButtonWithTitle(title);
    cell.setImage(image);
    return cell;
}

PLSideBarButtonCell& PLSideBar::addButtonWithTitle(
    const QString& title, const QImage& image, const QImage& alternateImage)
{
    PLSideBarButtonCell& cell = addButtonWithTitle(title);
    cell.setAlternateImage(alternateImage);
    cell.setImage(image);
    return cell;
}

void PLSideBar::removeAllButtons()
{
    // Each button leaves the vector and the group before it is deleted, so neither is left holding
    // a dead pointer. Ids start again from 0 with the next button.
    while (!m_buttons.empty()) {
        QAbstractButton* button = m_buttons.back();
        m_buttons.pop_back();
        m_group->removeButton(button);
        delete button;
    }
    m_selectorImageView->hide();
    update();
}

QAbstractButton* PLSideBar::buttonAtRow(int row) const
{
    return row >= 0 && size_t(row) < m_buttons.size() ? m_buttons[size_t(row)] : nullptr;
}

int PLSideBar::selectedIndex() const
{
    // checkedId gives -1 when no button is on, as after adding buttons without selecting one.
    return m_group->checkedId();
}

void PLSideBar::selectButtonAtRow(int row)
{
    if (m_buttons.empty())
        return;
    // A negative row falls back to the first button too: with three buttons, both -1 and 3 select
    // row 0.
    if (row < 0 || size_t(row) >= m_buttons.size())
        row = 0;
    // setChecked does not emit clicked, which is why the delegate hears nothing; the exclusive
    // group turns the former button off.
    m_buttons[size_t(row)]->setChecked(true);
    moveSelectionImage();
}

void PLSideBar::selectNext()
{
    // With nothing selected this is -1 + 1 = 0 and the method stops, so it never makes a first
    // selection. With three buttons, row 2 gives 3 and stops as well.
    const int next = selectedIndex() + 1;
    if (next <= 0 || size_t(next) >= m_buttons.size())
        return;
    m_buttons[size_t(next)]->setChecked(true);
    buttonClicked();
}

void PLSideBar::selectPrev()
{
    // Up from any button but the first, the first included.
    const int previous = selectedIndex() - 1;
    if (previous < 0)
        return;
    m_buttons[size_t(previous)]->setChecked(true);
    buttonClicked();
}

void PLSideBar::buttonClicked()
{
    moveSelectionImage();
    if (m_delegate)
        m_delegate->sideBarDidSelectButton(this, selectedIndex());
}

void PLSideBar::setNoiseAlpha(double alpha)
{
    m_noiseAlpha = alpha;
    update();
}

void PLSideBar::resizeMatrix()
{
    for (size_t row = 0; row < m_buttons.size(); ++row)
        m_buttons[row]->setGeometry(PLSideBarGeometry::buttonRect(int(row), width(), m_buttonHeight).toRect());
    // A new child widget is stacked above its older siblings, so the marker has to be raised over
    // the button just added.
    m_selectorImageView->raise();
    moveSelectionImage();
}

QRectF PLSideBar::selectionImageFrame() const
{
    const int row = selectedIndex();
    if (row < 0)
        return {};
    return PLSideBarGeometry::selectionImageRect(row, width(), m_buttonHeight);
}

QWidget* PLSideBar::selectionImageView() const
{
    return m_selectorImageView;
}

void PLSideBar::moveSelectionImage()
{
    const QRectF frame = selectionImageFrame();
    if (frame.isNull()) {
        m_selectorImageView->hide();
        return;
    }
    const QPoint target = frame.topLeft().toPoint();
    // Two running animations would both set the position. The stopped one deletes itself, and the
    // guarded pointer follows it to null.
    if (m_animation)
        m_animation->stop();
    m_selectorImageView->show();
    m_selectorImageView->raise();
    // A bar that is not on screen has nothing to glide, so the marker goes straight to its place.
    if (!m_animateSelection || !isVisible()) {
        m_selectorImageView->move(target);
        return;
    }
    // No start value is set, so the glide begins where the marker stands now, even halfway through
    // an interrupted one.
    auto* animation = new QPropertyAnimation(m_selectorImageView, "pos", this);
    // Seconds to milliseconds: 0.15 becomes 150.
    animation->setDuration(int(m_animationDuration * 1000.0));
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    m_animation = animation;
}

void PLSideBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeMatrix();
}

void PLSideBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PLSideBarRenderer::drawBackground(painter, QRectF(event->rect()), QRectF(rect()), m_noiseAlpha);
}
