#pragma once

#include "platform/PLCommandId.h"
#include "views/sheets/PLResourceCommandRules.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PLAlternateMenu;
class PLMiniToolbarView;
class PLProject;
class PLResourceSheetRows;
class PLTableView;
class QObject;

/// The resource commands of the resource sheets (create work, material and cost resources, delete, edit,
/// sort, notes and images) with their enabling rules. A sheet keeps one and hands it its grid and its rows;
/// the resource usage sheet hands it rows that convert its sheet rows to project rows.
class PLResourceSheetCommands
{
public:
    PLResourceSheetCommands(PLTableView& sheet, PLResourceSheetRows& rows);

    /// Whether the command is one of these.
    static bool handles(PLCommandId command);
    /// The rules' answer for the command (none: left to the grid).
    std::optional<bool> validate(PLCommandId command) const;
    /// What the rules read now.
    PLResourceCommandRules::State ruleState() const;
    /// Carries out one of the commands; false for any other command.
    bool perform(PLCommandId command, int64_t tag);

    /// Creates one resource of the type at the row the rule picks and starts editing it; false when the
    /// project refused.
    bool createResource(PLCommandId command, int64_t tag);
    /// The entry menu of a resource sheet, sending its items to the sheet's commands; `afterImages` adds the
    /// items a sheet shows after the picture items (the usage sheet's timephased and go-to items).
    static PLAlternateMenu* buildEntryMenu(
        PLTableView& sheet, const std::function<void(PLAlternateMenu& menu)>& afterImages = {});
    /// The six items that add work, material and cost resources (below the selection as alternates).
    static void addNewResourceItems(PLAlternateMenu& menu);
    /// Fills the mini toolbar of a resource sheet: the new-item menu button, a go-to button when asked for,
    /// the find button and the gear button with the entry menu. The sheet validates the buttons afterwards.
    static void fillToolbar(PLTableView& sheet, PLMiniToolbarView& toolbar, bool withGoTo);

    /// Whether exactly Option is held (the alternates of the menus).
    bool optionAloneHeld() const;

    /// What an open or save panel asks for.
    enum class FileQuestion { ImageToOpen, ImageSaveFile };

    // Set by tests (and by a sheet that reads these differently); the application's when unset.
    /// The modifier keys held now.
    std::function<Qt::KeyboardModifiers()> heldModifiers;
    /// The clipboard's formats for the rules (the cached formats when unset).
    std::function<QStringList()> clipboardFormats;
    /// Asks for a file without blocking and calls back with its path (not at all when cancelled); a
    /// window-modal file dialog when unset.
    std::function<void(FileQuestion question, std::function<void(const QString& path)> done)> askForFile;
    /// Shows the message of a failed operation; a window-modal alert when unset.
    std::function<void(const QString& message)> showAlert;
    /// Whether the sheet can open the resource paste sheet for text.
    std::function<bool()> textPasteAvailable;
    /// The sheet reloads its rows (the create commands edit the new row at once).
    std::function<void()> reloadRows;

private:
    PLProject* project() const;
    void askForFileThen(FileQuestion question, std::function<void(const QString& path)> done);
    void alert(const QString& message);

    PLTableView& m_sheet;
    PLResourceSheetRows& m_rows;
};
