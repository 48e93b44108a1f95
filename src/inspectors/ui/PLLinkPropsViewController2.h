#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QPointF>
#include <QPointer>

#include <memory>
#include <vector>

class PLInspectorStepper;
class PLLink;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The editing popover of a link line of the chart: both tasks, the type (the types the project's link
/// rules refuse for these two tasks are disabled), the lag as text and stepper, and Delete. Every change
/// is the link's own checked write; it closes when its link leaves the project and before a scheduling
/// question shows, and a lag field holding a refused text keeps it open on its link.
class PLLinkPropsViewController2 : public PLPopoverDelegate
{
public:
    static PLLinkPropsViewController2* sharedController();

    /// Opens the popover for the link at the point of the view; false when an open popover kept its
    /// editing (a refused text in the lag field).
    bool editLink(const std::shared_ptr<PLLink>& link, const QPointF& point, QWidget* view);
    void showRelativeToPoint(const QPointF& point, QWidget* view);

    bool isValidValue(const QVariant& value, QWidget* control);
    bool areEntriesValid();
    void onLinkTypeChanged();
    void onLinkLagChanged();
    void onStepperLinkLagClicked();
    void onBtnDoneClicked();
    void onBtnDeleteClicked();
    void onLinkChanged();
    void onWillShowShedulingMessage();

    bool popoverShouldClose(PLPopover* popover) override;
    void popoverDidClose(PLPopover* popover) override;

    PLNonVibrantPopover* popover() const { return m_popover; }
    bool popoverVisible() const { return false; }
    const std::shared_ptr<PLLink>& currentLink() const { return m_currentLink; }
    QWidget* currentView() const { return m_currentView; }
    QLabel* predecessorName() const { return m_lblPredecessorName; }
    QLabel* successorName() const { return m_lblSuccessorName; }
    QComboBox* typePopup() const { return m_pbLinkType; }
    QLineEdit* lagField() const { return m_edtLinkLag; }
    PLInspectorStepper* lagStepper() const { return m_stLinkLag; }
    QPushButton* doneButton() const { return m_btnDone; }
    QPushButton* deleteButton() const { return m_btnDelete; }

private:
    PLLinkPropsViewController2();
    /// The type, the lag and the enabling from the link; the names only with `names`.
    void fillControls(bool names);
    bool validateAndWrite(const QVariant& value, const QString& key, QWidget* control);
    void observe();
    void stopObserving();
    void forceClose();

    QWidget* m_view;
    QLabel* m_lblTitle;
    QLabel* m_lblPredecessorName;
    QLabel* m_lblSuccessorName;
    QComboBox* m_pbLinkType;
    QLineEdit* m_edtLinkLag;
    PLInspectorStepper* m_stLinkLag;
    QPushButton* m_btnDone;
    QPushButton* m_btnDelete;
    PLNonVibrantPopover* m_popover;
    std::shared_ptr<PLLink> m_currentLink;
    QPointer<QWidget> m_currentView;
    bool m_refreshing = false;
    bool m_forceClosing = false;
    std::vector<PLObserverToken> m_observers;
};
