#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

class PLTemplateChooserViewController;

/// The common base of the template chooser's window and sheet: it owns the chooser's window and its view
/// controller, and closes the window on OK and Cancel unless a subclass does more.
class PLTemplateChooserBaseController : public QObject
{
public:
    PLTemplateChooserBaseController();
    ~PLTemplateChooserBaseController() override;

    QDialog* window() const { return m_window; }
    PLTemplateChooserViewController* viewController() const { return m_viewController; }

    virtual void onOkButtonClicked();
    virtual void onCancelButtonClicked();

protected:
    /// Closes the window without counting it as Cancel.
    void closeWindow();

private:
    QPointer<QDialog> m_window;
    PLTemplateChooserViewController* m_viewController = nullptr;
    bool m_closingFromButton = false;
};
