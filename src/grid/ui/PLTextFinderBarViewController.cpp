/*
 * Builds the find bar's row of controls and hands what the user does there to two callbacks; it
 * does no searching itself. Edits of the field go to `searchTextChanged`, while Return, the arrow
 * buttons, Done and Escape go to `performAction` with a PLTextFinder action number. The outcome
 * comes back through `setMatchCount`, which the bar does not call itself.
 */
#include "grid/ui/PLTextFinderBarViewController.h"

#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTextFinder.h"
#include "platform/PLLocalizedString.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QString finderText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLTextFinderStrings"), QLatin1String(key));
}

} // namespace

PLTextFinderBarViewController::PLTextFinderBarViewController(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_previous(new QToolButton(this))
    , m_next(new QToolButton(this))
    , m_count(new QLabel(this))
    , m_done(new QPushButton(finderText("Done"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(4);
    m_field->setPlaceholderText(finderText("PLFindPlaceholder"));
    m_field->setClearButtonEnabled(true);
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setToolTip(finderText("PLFindPreviousMatch"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(finderText("PLFindNextMatch"));
    layout->addWidget(m_field, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_count);
    layout->addWidget(m_done);
    // The callback is looked up at each use, so it may be set or replaced after construction;
    // while it is empty the controls do nothing.
    const auto run = [this](int action) {
        if (performAction)
            performAction(action);
    };
    // textChanged also fires when code sets or clears the field, so such a change reaches the
    // callback just as typing does.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (searchTextChanged)
            searchTextChanged(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, [run] { run(PLTextFinder::NextMatch); });
    connect(m_previous, &QToolButton::clicked, this, [run] { run(PLTextFinder::PreviousMatch); });
    connect(m_next, &QToolButton::clicked, this, [run] { run(PLTextFinder::NextMatch); });
    connect(m_done, &QPushButton::clicked, this, [run] { run(PLTextFinder::HideFindInterface); });
}

void PLTextFinderBarViewController::setMatchCount(int count, bool searching)
{
    if (!searching)
        m_count->clear();
    else if (count == 0)
        m_count->setText(finderText("PLFindNotFound"));
    else if (count == 1)
        m_count->setText(finderText("PLFindOneMatch"));
    else
        m_count->setText(finderText("PLFindMatchCount").arg(count));
    // The buttons follow the count alone: (0, true) shows the not-found text and disables both.
    m_previous->setEnabled(count > 0);
    m_next->setEnabled(count > 0);
}

QSize PLTextFinderBarViewController::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), 30);
}

void PLTextFinderBarViewController::keyPressEvent(QKeyEvent* event)
{
    // Returning without the base call leaves the event accepted, so Escape does not travel on to
    // the parent widget.
    if (event->key() == Qt::Key_Escape && performAction) {
        performAction(PLTextFinder::HideFindInterface);
        return;
    }
    QWidget::keyPressEvent(event);
}
