#pragma once

#include "controls/ui/PLPopover.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class PLContentViewDisplayConfig;
class PLProject;

/// The popover in which the sidebar renames a custom view or a custom table: a name field and a Done
/// button. One instance serves the whole application.
class PLRenameCustomViewController : public PLPopoverDelegate
{
public:
    static PLRenameCustomViewController* sharedController();

    /// Shows the popover for renaming the custom view (named `viewName`) next to the rectangle of the view,
    /// preferably on its right.
    void showWithDisplayConfigCustomView(const std::shared_ptr<PLContentViewDisplayConfig>& config,
        const QString& viewName, const QRectF& rect, QWidget* view);
    /// The same for the configuration's custom table `tableName`.
    void showWithDisplayConfigCustomTable(const std::shared_ptr<PLContentViewDisplayConfig>& config,
        const QString& tableName, const QRectF& rect, QWidget* view);

    /// Applies the field's name: empty beeps and keeps the old name, the present name changes nothing, a
    /// taken name is made unique by the project or the configuration and shown so. False when the name was
    /// refused with a beep.
    bool onNameDidChange();
    /// Return in the name field: the name is applied and, unless it was refused, the popover closes.
    void onNameReturn();
    void onBtnDoneClicked();
    void hidePopover();
    bool popoverVisible() const;
    /// Closes the popover without applying a typed name when it renames something of the project: its
    /// sidebar goes away.
    void abandonEditingForProject(const PLProject* project);

    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;
    /// Escape: a name typed and not applied is dropped.
    void popoverWillCancel(PLPopover* popover) override;

    const std::shared_ptr<PLContentViewDisplayConfig>& displayConfig() const { return m_displayConfig; }
    const QString& currentCustomViewName() const { return m_currentCustomViewName; }
    const QString& currentCustomTableName() const { return m_currentCustomTableName; }
    QLineEdit* edtName() const { return m_edtName; }
    QPushButton* btnDone() const { return m_btnDone; }
    PLPopover* popover() const { return m_popover; }

    /// Replaces the system beep (tests listen to it).
    std::function<void()> beepSound;

private:
    PLRenameCustomViewController();
    void show(const std::shared_ptr<PLContentViewDisplayConfig>& config, const QString& text, const QRectF& rect,
        QWidget* view);
    void beep();
    /// The name the field shows for what is being renamed.
    QString shownName() const;

    QPointer<PLPopover> m_popover;
    QPointer<QLineEdit> m_edtName;
    QPointer<QPushButton> m_btnDone;
    std::shared_ptr<PLContentViewDisplayConfig> m_displayConfig;
    QString m_currentCustomViewName;
    QString m_currentCustomTableName;
};
