/*
 * Renames a custom view or a custom table through one shared popover. Each showing stores the
 * configuration and one target name and clears the other, which later decides the kind of rename.
 * Return applies the text at once and then closes; the Done button only closes and leaves the
 * applying to popoverShouldClose, which goes by the field's modified flag. That flag separates a
 * name to apply from one to drop, so Escape and abandonEditingForProject clear it. Once the
 * popover has closed, the target is forgotten.
 */
#include "shell/ui/PLRenameCustomViewController.h"

#include "controls/ui/PLApplicationLifetime.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

PLRenameCustomViewController* PLRenameCustomViewController::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLRenameCustomViewController* shared = new PLRenameCustomViewController;
    return shared;
}

PLRenameCustomViewController::PLRenameCustomViewController()
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    m_edtName = new QLineEdit(content);
    m_edtName->setPlaceholderText(QString());
    m_edtName->setMinimumWidth(180);
    m_btnDone
        = new QPushButton(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Done")), content);
    layout->addWidget(m_edtName);
    layout->addWidget(m_btnDone);
    content->adjustSize();

    // The popover and its widgets can be destroyed before this object, which is never deleted.
    // They are therefore held in QPointers that turn null by themselves, and the other methods
    // test them before use.
    m_popover = new PLNonVibrantPopover(content);
    keepUntilApplicationEnds(m_popover);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setCanBecomeKey(true);
    m_popover->setContentSize(content->sizeHint());
    m_popover->setDelegate(this);

    QObject::connect(m_edtName, &QLineEdit::returnPressed, m_edtName, [this] { onNameReturn(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, m_btnDone, [this] { onBtnDoneClicked(); });
}

void PLRenameCustomViewController::showWithDisplayConfigCustomView(
    const std::shared_ptr<PLContentViewDisplayConfig>& config, const QString& viewName, const QRectF& rect,
    QWidget* view)
{
    m_currentCustomViewName = viewName;
    m_currentCustomTableName.clear();
    show(config, config ? config->name() : QString(), rect, view);
}

void PLRenameCustomViewController::showWithDisplayConfigCustomTable(
    const std::shared_ptr<PLContentViewDisplayConfig>& config, const QString& tableName, const QRectF& rect,
    QWidget* view)
{
    m_currentCustomTableName = tableName;
    m_currentCustomViewName.clear();
    show(config, config ? config->localizedNameForTableWithName(tableName) : QString(), rect, view);
}

void PLRenameCustomViewController::show(
    const std::shared_ptr<PLContentViewDisplayConfig>& config, const QString& text, const QRectF& rect, QWidget* view)
{
    m_displayConfig = config;
    if (!m_edtName || !m_popover)
        return;
    // QLineEdit::setText also resets the modified flag, so closing without typing applies nothing.
    m_edtName->setText(text);
    m_edtName->selectAll();
    // Preferably on the right of the row.
    m_popover->showRelativeToRect(rect, view, 2);
    if (m_popover->isShown())
        m_edtName->setFocus(Qt::PopupFocusReason);
}

QString PLRenameCustomViewController::shownName() const
{
    if (!m_displayConfig)
        return {};
    if (!m_currentCustomTableName.isEmpty())
        return m_displayConfig->localizedNameForTableWithName(m_currentCustomTableName);
    return m_displayConfig->name();
}

void PLRenameCustomViewController::beep()
{
    if (beepSound)
        beepSound();
    else
        QApplication::beep();
}

bool PLRenameCustomViewController::onNameDidChange()
{
    if (!m_displayConfig || !m_edtName)
        return true;
    const QString value = m_edtName->text();
    if (value.isEmpty()) {
        beep();
        // Putting the old name back clears the modified flag too, so closing after the beep does
        // not apply the empty text and beep again.
        m_edtName->setText(shownName());
        return false;
    }
    if (!m_currentCustomViewName.isEmpty()) {
        if (value == m_displayConfig->name())
            return true;
        PLProject* project = m_displayConfig->project();
        QString newName = value;
        // newName goes in as the typed text and comes back as the name the project settled on,
        // hence the second setText below. On a refusal the typed text stays in the field for
        // correction.
        if (!project || !project->renameCustomViewWithName(m_displayConfig->name(), &newName)) {
            beep();
            return false;
        }
        m_currentCustomViewName = newName;
        m_edtName->setText(newName);
        return true;
    }
    if (!m_currentCustomTableName.isEmpty()) {
        // The field shows the localized name, while m_currentCustomTableName holds the name the
        // configuration looks the table up by, so the typed text is compared with the former.
        if (value == m_displayConfig->localizedNameForTableWithName(m_currentCustomTableName))
            return true;
        auto* grid = dynamic_cast<PLGridViewDisplayConfig*>(m_displayConfig.get());
        QString newName = value;
        // A refused table name changes nothing, silently.
        if (!grid || !grid->renameCustomTable(m_currentCustomTableName, newName))
            return true;
        // Kept in step with the configuration, as the next lookup or rename of this table goes by
        // this name.
        m_currentCustomTableName = newName;
        m_edtName->setText(newName);
    }
    return true;
}

void PLRenameCustomViewController::onNameReturn()
{
    // Applied now, so closing finds nothing left to apply.
    const bool applied = onNameDidChange();
    // Cleared after a refusal as well: closing without further typing then neither tries the
    // refused name again nor beeps a second time.
    if (m_edtName)
        m_edtName->setModified(false);
    if (applied)
        hidePopover();
}

void PLRenameCustomViewController::onBtnDoneClicked()
{
    // Nothing is applied here; a modified name is picked up by popoverShouldClose while the
    // popover closes.
    hidePopover();
}

void PLRenameCustomViewController::hidePopover()
{
    if (m_popover && m_popover->isShown())
        m_popover->close();
}

void PLRenameCustomViewController::abandonEditingForProject(const PLProject* project)
{
    // The one popover serves all projects, so it stays open when it is renaming something of
    // another project.
    if (!project || !m_displayConfig || m_displayConfig->project() != project)
        return;
    // Must come before hidePopover, or popoverShouldClose would still apply the typed name.
    if (m_edtName)
        m_edtName->setModified(false);
    hidePopover();
}

bool PLRenameCustomViewController::popoverVisible() const
{
    return m_popover && m_popover->isShown();
}

// The result of onNameDidChange is ignored: a refused name beeps but does not hold the popover
// open.
bool PLRenameCustomViewController::popoverShouldClose(PLPopover*)
{
    // A name typed but not yet confirmed is applied on the way out.
    if (m_edtName && m_edtName->isModified())
        onNameDidChange();
    return true;
}

void PLRenameCustomViewController::popoverWillCancel(PLPopover*)
{
    if (m_edtName)
        m_edtName->setModified(false);
}

void PLRenameCustomViewController::popoverDidClose(PLPopover*)
{
    // This object lives as long as the process, so without the reset it would keep the last
    // configuration alive.
    m_displayConfig.reset();
    m_currentCustomViewName.clear();
    m_currentCustomTableName.clear();
}
