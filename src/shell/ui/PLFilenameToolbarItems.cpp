/*
 * Two toolbar widgets that show a file's icon and name and react to the pointer entering and
 * leaving. The first copies name and icon from a document when it is set and shows a button during
 * hover. The second is given name and icon separately and moves its label's side margins, with or
 * without an animation. Neither watches its source, so a caller must set the values again after a
 * change.
 */
#include "shell/ui/PLFilenameToolbarItems.h"

#include "document/PLDocument.h"

#include <QEnterEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

constexpr int filenameIconSize = 16;

} // namespace

// PLFilenameToolbarItemViewController

PLFilenameToolbarItemViewController::PLFilenameToolbarItemViewController(QWidget* parent)
    : QWidget(parent)
    , m_imageView(new QLabel(this))
    , m_textField(new QLabel(this))
    , m_button(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    m_imageView->setFixedSize(filenameIconSize, filenameIconSize);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    // Starts hidden, because only enterEvent shows it. A hidden widget takes no room in the
    // layout, so the label gives up width while the button is visible.
    m_button->hide();
    layout->addWidget(m_imageView);
    layout->addWidget(m_textField, 1);
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, [this] { onButtonClicked(); });
}

// Takes a snapshot of the name and icon; null clears both. The pointer is kept without ownership.
void PLFilenameToolbarItemViewController::setDocument(PLDocument* document)
{
    m_document = document;
    m_textField->setText(document ? document->displayName() : QString());
    // Stays a null pixmap for a document without a file path, which removes the icon of the
    // previous document.
    QPixmap icon;
    if (document && !document->filePath().isEmpty()) {
        icon = QFileIconProvider().icon(QFileInfo(document->filePath())).pixmap(filenameIconSize, filenameIconSize);
    }
    m_imageView->setPixmap(icon);
}

void PLFilenameToolbarItemViewController::onButtonClicked()
{
    // The document title menu (rename, move, versions) is the window system's; Linux windows have none.
    qInfo("Filename: %s", qUtf8Printable(window()->windowFilePath()));
}

void PLFilenameToolbarItemViewController::enterEvent(QEnterEvent* event)
{
    m_button->show();
    QWidget::enterEvent(event);
}

void PLFilenameToolbarItemViewController::leaveEvent(QEvent* event)
{
    m_button->hide();
    QWidget::leaveEvent(event);
}

// PLToolbarFilenameViewController

PLToolbarFilenameViewController::PLToolbarFilenameViewController(QWidget* parent)
    : QWidget(parent)
    , m_imageView(new QLabel(this))
    , m_downArrow(new QLabel(this))
    , m_label(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_imageView->setFixedSize(filenameIconSize, filenameIconSize);
    m_downArrow->setText(QStringLiteral("\u25BE"));
    layout->addWidget(m_imageView);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_downArrow);
    setLabelMargins(0);
    m_label->clear();
}

QString PLToolbarFilenameViewController::fileName() const
{
    return m_label->text();
}

void PLToolbarFilenameViewController::setFileName(const QString& name)
{
    m_label->setText(name);
}

void PLToolbarFilenameViewController::setFileIcon(const QIcon& icon)
{
    m_fileIcon = icon;
    m_imageView->setPixmap(icon.pixmap(filenameIconSize, filenameIconSize));
}

int PLToolbarFilenameViewController::labelLeftMargin() const
{
    return m_label->contentsMargins().left();
}

int PLToolbarFilenameViewController::labelRightMargin() const
{
    return m_label->contentsMargins().right();
}

void PLToolbarFilenameViewController::setLabelMargins(int margin)
{
    m_label->setContentsMargins(margin, 0, margin, 0);
}

void PLToolbarFilenameViewController::animateMarginsTo(int margin)
{
    // Stopping comes before the m_animates check, so a running animation can't overwrite margins
    // that are set at once. The pointer is a QPointer because the animation deletes itself when it
    // stops.
    if (m_animation)
        m_animation->stop();
    if (!m_animates) {
        setLabelMargins(margin);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    // Starting from the present margin avoids a jump when the pointer turns back midway: leaving
    // at margin 10 runs from 10 to 0, not from 22.
    animation->setStartValue(labelLeftMargin());
    animation->setEndValue(margin);
    animation->setDuration(200);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setLabelMargins(value.toInt()); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PLToolbarFilenameViewController::enterEvent(QEnterEvent* event)
{
    animateMarginsTo(hoverMargin);
    QWidget::enterEvent(event);
}

void PLToolbarFilenameViewController::leaveEvent(QEvent* event)
{
    animateMarginsTo(0);
    QWidget::leaveEvent(event);
}

void PLToolbarFilenameViewController::mousePressEvent(QMouseEvent* event)
{
    // An accepted press isn't passed on to the parent widget, which QWidget's default handling
    // would do.
    event->accept();
}
