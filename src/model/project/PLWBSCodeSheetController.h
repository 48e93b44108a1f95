#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class PLProject;
class PLWBSMask;
class PLWBSMaskItem;

/// The model of the WBS code definition sheet: an edited copy of the project's mask, one table row per
/// level (sequence, length and separator as pop-up indexes), the live preview, the prefix, the two
/// switches and the level rows added and removed. The project's mask changes only on OK, as one undo step
/// that regenerates every code; Cancel leaves it as it was. The window side shows this state and reports
/// the user's actions; it keeps no state of its own. Main thread only.
class PLWBSCodeSheetController
{
public:
    /// Column identifiers of the level table (their spellings are stored in sheet layouts).
    static const QString ColumnLevel;
    static const QString ColumnText;
    static const QString ColumnSequence;
    static const QString ColumnLength;
    static const QString ColumnSeparator;

    /// A controller of the project (not owned); initSheet prepares the copy.
    explicit PLWBSCodeSheetController(PLProject* project);
    ~PLWBSCodeSheetController();
    PLWBSCodeSheetController(const PLWBSCodeSheetController&) = delete;
    PLWBSCodeSheetController& operator=(const PLWBSCodeSheetController&) = delete;

    /// The edited copy of the project's mask; a mask without levels gets one new level (numbers, any length,
    /// point separator). Nothing selected.
    void initSheet();

    PLProject* project() const { return m_project; }
    const PLWBSMask& currentMask() const { return *m_currentMask; }

    // Texts of the sheet (table "PLWBSCodeSheetStrings")

    static QString sheetTitle();
    static QString prefixPlaceholder();
    static QString previewPlaceholder();
    static QString generateNewCodesTitle();
    static QString verifyUniquenessTitle();
    static QString okTitle();
    static QString cancelTitle();
    /// The identifiers of the table's columns in order, and the header text of one.
    static QStringList columnIdentifiers();
    static QString columnTitle(const QString& identifier);
    /// The items of the three pop-ups: their index is the item's type, length and separator.
    static QStringList sequenceTitles();
    static QStringList lengthTitles();
    static QStringList separatorTitles();

    // The table

    int64_t numberOfRows() const;
    /// What a row shows: the level (row + 1) and the pop-ups' selected indexes.
    struct Row
    {
        int64_t level = 0;
        int32_t sequence = 0;
        int32_t length = 0;
        int32_t separator = 0;
    };
    Row rowAt(int64_t row) const;
    /// The selected row; -1 when none.
    int64_t selectedRow() const { return m_selectedRow; }
    /// Selects a row (-1 or a row outside the table: none); the remove button follows.
    void setSelectedRow(int64_t row);
    /// The remove button is enabled: the mask has levels and a row is selected.
    bool isRemoveEnabled() const;

    // The fields

    QString prefix() const;
    /// Every keystroke in the prefix field and its action: the mask's prefix, then the preview.
    void onPrefixDidChange(const QString& text);
    /// The preview of a code under the edited mask.
    QString preview() const { return m_preview; }
    bool generateNewCodes() const;
    void setGenerateNewCodes(bool generate);
    bool verifyUniqueness() const;
    void setVerifyUniqueness(bool verify);

    // The pop-ups of the selected row; with no selection nothing happens and the answer is false

    bool changeSequence(int32_t index);
    /// Any length gives a level without separator the point.
    bool changeLength(int32_t index);
    /// No separator for a level of any length is refused: the row keeps its separator, and the error
    /// ("PLWBSCodeInvalideSeparator") is shown at the row's separator cell.
    bool changeSeparator(int32_t index);

    /// Where and what the error popover shows.
    using ErrorPresenter = std::function<void(int64_t row, const QString& column, const QString& message)>;
    void setErrorPresenter(ErrorPresenter presenter) { m_errorPresenter = std::move(presenter); }

    // Levels

    /// Appends a new level (numbers, any length, point) and selects it.
    void addNew();
    /// Removes the selected level and selects the row that took its place (the new last row when it was
    /// the last). The last remaining level stays, with a beep. False when nothing was removed.
    bool deleteSelected();

    // Ending the sheet

    /// OK: when the window could end the editing in progress, the project's mask takes the copy as one
    /// undo step (all codes regenerated) and the sheet ends with 1; otherwise nothing happens (false).
    bool onBtnOKClicked(bool editingEnded = true);
    /// Cancel: the sheet ends with 0; the project's mask stays as it was.
    void onBtnCancelClicked();
    /// The code the sheet ended with: 1 OK, 0 Cancel, -1 while it runs.
    int returnCode() const { return m_returnCode; }

private:
    PLWBSMaskItem* selectedItem() const;
    void updatePreview();

    PLProject* m_project = nullptr;
    std::shared_ptr<PLWBSMask> m_currentMask;
    int64_t m_selectedRow = -1;
    QString m_preview;
    ErrorPresenter m_errorPresenter;
    int m_returnCode = -1;
};
