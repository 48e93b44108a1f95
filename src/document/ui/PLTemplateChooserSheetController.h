#pragma once

#include "document/ui/PLTemplateChooserBaseController.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class PLDocument;
class PLTemplateChooserDelegate;

/// The chooser made for one use: as a window-modal sheet that picks the template of new documents (the
/// preferences) or saves a document as a new user template, or as an application-modal panel that adds a
/// template file to the user templates. Each entry point opens it with open() and returns at once; the
/// completion runs when it is answered, and the controller then goes.
class PLTemplateChooserSheetController : public PLTemplateChooserBaseController
{
public:
    /// (answer 1 for OK and 0 for Cancel, the template file written or empty)
    using Completion = std::function<void(int answer, const QString& writtenPath)>;

    PLTemplateChooserSheetController();

    /// Turns the recent files off and builds the lists.
    void initView();
    /// Save mode with the name proposed.
    void addTemplate(const QString& name);
    QString selectedTemplate() const;

    QWidget* onWindow() const { return m_onWindow; }
    void setOnWindow(QWidget* window) { m_onWindow = window; }
    PLTemplateChooserDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLTemplateChooserDelegate* delegate) { m_delegate = delegate; }
    bool isAddTemplate() const { return m_addTemplate; }
    void setAddTemplate(bool add) { m_addTemplate = add; }
    /// Runs after the answer was handled (tests, and hosts that follow up).
    void setCompletion(Completion completion) { m_completion = std::move(completion); }

    static QImage makeThumbnail(const QImage& image);

    /// Picking mode on the window; the delegate hears the chosen template.
    static PLTemplateChooserSheetController* runModalSheetForWindow(
        QWidget* window, PLTemplateChooserDelegate* delegate);
    /// Saves the document as a new user template under the name typed (proposed: its file or display name).
    static PLTemplateChooserSheetController* runModalSheetForWindow(QWidget* window, PLDocument* document);
    /// Adds the template file to the user templates under the name typed (proposed: its file name).
    static PLTemplateChooserSheetController* runModalPanelForTemplatePath(const QString& path);
    /// The sheet or panel now open, or null.
    static PLTemplateChooserSheetController* current();

    void onOkButtonClicked() override;
    void onCancelButtonClicked() override;

private:
    void begin(std::function<void(int answer)> handler);
    void finish(int answer);
    void failed(const QString& reason);

    QPointer<QWidget> m_onWindow;
    PLTemplateChooserDelegate* m_delegate = nullptr;
    bool m_addTemplate = false;
    bool m_finished = false;
    std::function<void(int answer)> m_handler;
    Completion m_completion;
    QString m_written;
};
