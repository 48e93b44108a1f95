#pragma once

#include "platform/PLCommandId.h"
#include "shell/ui/PLApplicationController.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>

#include <memory>

class PLDocument;
class PLDocumentController;
class PLDocumentWindowController;
class PLMenuBarFocus;
class QAction;
class QMenu;
class PLUndoManager;

/// The window of one document. Its controller builds the panes and is what the model reaches; the window
/// keeps the title with the modified marker, the menu bar, the close rules and the switch that makes it
/// ignore the mouse and the keyboard.
class PLDocumentWindow : public QMainWindow
{
public:
    PLDocumentWindow(PLDocument* document, PLDocumentController* documentController);
    ~PLDocumentWindow() override;

    PLDocument* document() const { return m_document; }
    PLDocumentWindowController* controller() const { return m_controller.get(); }

    bool userInteractionDisabled() const { return m_userInteractionDisabled; }
    /// While set, clicks and keys in the window have no effect.
    void setUserInteractionDisabled(bool disabled);

    /// The title and the modified marker follow the document.
    void refreshTitle();
    /// Enables the commands as the document and the document controller allow.
    void updateCommandStates();
    /// Lets go of the document before it goes (the window goes later).
    void detachDocument();
    /// Lets the next close event through (the document controller decided).
    void closeConfirmed();

    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* saveAction() const { return m_save; }
    QAction* revertAction() const { return m_revert; }
    QAction* closeAction() const { return m_close; }
    QMenu* viewMenu() const { return m_viewMenu; }
    /// The View menu's hidden separator that ends the views' items.
    QAction* viewsSectionEnd() const { return m_viewsSectionEnd; }
    /// The items of the menu bar that follow the project.
    PLMainMenuItems& mainMenuItems() { return m_mainMenu; }
    /// Validates the menu's routed items and those of its submenus.
    void validateMenuTree(QMenu* menu);
    /// Undo and redo work here: the print preview's settings while it shows, else the document's.
    PLUndoManager* currentUndoManager() const;
    /// The widget the menus' commands go to: the window's focus widget, or while the menu bar holds the
    /// keyboard (its menus walked with the keys), the widget it took the keyboard from.
    QWidget* commandFocusWidget() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    /// An item whose command goes to the window controller (validated there), with the title and Qt's
    /// standard key of the command in the controller's table.
    QAction* addRoutedCommand(QMenu* menu, PLCommandId command, qint64 tag = 0, const QString& title = {});
    void fillRecentMenu(QMenu* menu);

    PLDocument* m_document;
    PLDocumentController* m_documentController;
    std::unique_ptr<PLDocumentWindowController> m_controller;
    bool m_closeConfirmed = false;
    bool m_userInteractionDisabled = false;
    QList<QAction*> m_documentCommands;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_revert = nullptr;
    QAction* m_close = nullptr;
    QMenu* m_viewMenu = nullptr;
    QAction* m_viewsSectionEnd = nullptr;
    QAction* m_toggleToolbar = nullptr;
    PLMenuBarFocus* m_menuBarFocus = nullptr;
    PLMainMenuItems m_mainMenu;
};
