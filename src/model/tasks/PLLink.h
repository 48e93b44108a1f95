#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelTypes.h"
#include "model/undo/PLTaskUndoObject.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>

class PLLink;
class PLProject;
class PLTask;
class PLXMLElementHandler;

// Keys of a link's field access (the link inspectors) and of its archive.
inline const QString PLLinkGuidKey = QStringLiteral("LinkGuid");
inline const QString PLLinkPredecessorKey = QStringLiteral("LinkPredecessor");
inline const QString PLLinkSuccessorKey = QStringLiteral("LinkSuccessor");
inline const QString PLLinkTypeKey = QStringLiteral("LinkType");
inline const QString PLLinkLagKey = QStringLiteral("LinkLag");
inline const QString PLLinkLagFormatKey = QStringLiteral("LinkLagFormat");
inline const QString PLLinkLagStringKey = QStringLiteral("LinkLagString");
inline const QString PLLinkLayoutTypeKey = QStringLiteral("LinkLayoutType");

/// What a link string ("12SS+2d") names.
struct PLLinkParseResult
{
    uint64_t taskId = uint64_t(INT64_MAX);
    PLTask* task = nullptr;
    PLLinkType type = PLLinkType::FinishToStart;
    int64_t lag = 0;
    PLDurationFormat lagFormat = PLDurationFormat::Days;
    bool lagElapsed = false;
};

/// The state of a link before an edit, for its undo: a copy of the link and the snapshots of the manually
/// scheduled tasks that the edit may move.
struct PLLinkUndoRecord
{
    std::shared_ptr<PLLink> link;
    QList<PLTaskUndoObject> tasks;
};

/// Gantt link layouts: 0 hides links, 2 draws finish-to-start links straight into the successor bar where
/// possible, every other value routes the connectors around the bars.
enum class PLLinkLayout : int32_t { Hidden = 0, Routed = 1, Direct = 2 };

/// One dependency between two tasks: the predecessor drives the successor by the link type, shifted by the
/// lag. Both tasks hold the same link object; the project keeps the list of all links. The lag counts
/// working minutes unless its format is an elapsed code.
class PLLink : public PLCoding, public std::enable_shared_from_this<PLLink>
{
public:
    /// An empty link for the archive reader.
    PLLink();
    /// A new link with a new GUID, no lag (format days) and layout 1, not yet in any list; the incoming-link
    /// flag is computed.
    PLLink(PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type);
    /// The same with a lag; the incoming-link flag is left off (copies and expanded links).
    PLLink(PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type, int64_t lag);
    ~PLLink() override;

    static std::shared_ptr<PLLink> linkWithProject(
        PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type);
    static std::shared_ptr<PLLink> linkWithProject(
        PLProject* project, PLTask* predecessor, PLTask* successor, PLLinkType type, int64_t lag);
    /// A link from a link string: the missing end is the task the string names. Null with the reason when
    /// the string does not parse.
    static std::shared_ptr<PLLink> linkWithProject(
        PLProject* project, PLTask* fromTask, PLTask* toTask, const QString& linkString, QString* errorDescription);
    /// Reads "<task ID>[<type code>[<lag>]]"; false with the localized reason when it does not parse.
    static bool parseLinkString(
        const QString& linkString, PLProject* project, PLLinkParseResult* resultValues, QString* errorDescription);
    /// The items of a typed list of links, split at ";" and at "," where the comma is no decimal separator,
    /// before any number is read (so that "1,370" lists the tasks 1 and 370).
    static QStringList listItems(const QString& text);
    /// The same without looking the task up (the result's task stays null): for IDs that name the tasks of
    /// a file rather than of the project. The project, when given, reads the lag's units.
    static bool parseLinkText(const QString& linkString, const PLProject* project, PLLinkParseResult* resultValues,
        QString* errorDescription);

    /// A copy with its own new GUID.
    std::shared_ptr<PLLink> copy() const;
    /// Takes project, type, lag, formats, layout, both tasks and the incoming-link flag.
    void updateValues(const PLLink& other);
    /// Same type, lag and lag format between the same two task objects (GUIDs are not compared).
    bool isEqualToLink(const PLLink& other) const;

    const QString& guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    /// The task whose start or finish drives (not owned).
    PLTask* predecessor() const { return m_predecessor; }
    void setPredecessor(PLTask* task);
    /// The driven task (not owned).
    PLTask* successor() const { return m_successor; }
    void setSuccessor(PLTask* task) { m_successor = task; }
    PLLinkType type() const { return m_type; }
    void setType(PLLinkType type);
    /// Minutes; negative values are leads.
    int64_t lag() const { return m_lag; }
    void setLag(int64_t lag) { m_lag = lag; }
    PLDurationFormat lagFormat() const { return m_lagFormat; }
    void setLagFormat(PLDurationFormat format) { m_lagFormat = format; }
    /// The lag counts calendar minutes: its format is an elapsed code.
    bool lagEnumerated() const;
    /// Moves the lag format to its elapsed form or back; nothing when it already is.
    void setLagEnumerated(bool enumerated);
    int32_t layoutType() const { return m_layoutType; }
    void setLayoutType(int32_t layoutType) { m_layoutType = layoutType; }
    /// Another link arrives at the end of the predecessor from which this link leaves.
    bool predecessorHasAlsoIncomingLink() const { return m_predecessorHasAlsoIncomingLink; }
    /// The predecessor's UID as read from an exchange file, until assignPredecessor resolves it.
    int64_t predecessorId() const { return m_predecessorId; }
    void setPredecessorId(int64_t uid) { m_predecessorId = uid; }
    /// Undo snapshots of tasks that the project's link operations keep with the link.
    const QList<PLTaskUndoObject>& taskUndoObjects() const { return m_taskUndoObjects; }
    void setTaskUndoObjects(const QList<PLTaskUndoObject>& objects) { m_taskUndoObjects = objects; }

    // Texts

    static QString linkTypeString(PLLinkType type);
    static QString shortLinkTypeString(PLLinkType type);
    /// The localized long name; empty for a type outside 0 to 3.
    QString linkTypeString() const { return linkTypeString(m_type); }
    /// The localized short code ("FS"); empty for a type outside 0 to 3.
    QString shortLinkTypeString() const { return shortLinkTypeString(m_type); }
    /// The lag as duration text in the lag format; empty for no lag.
    QString lagStringValue() const;
    /// Reads a duration text into lag and lag format.
    void setLagStringValue(const QString& text);
    /// The short code, then "+" for a positive lag and the lag text.
    QString linkDescription() const;
    /// The item of the successor's predecessors text: the predecessor's ID, then code and lag as needed.
    QString description() const;
    /// The item of the predecessor's successors text.
    QString successorDescription() const;
    QString stringForToolTip() const;

    // Orderings (-1, 0, 1)

    int comparePredecessorTaskId(const PLLink& other) const;
    int compareSuccessorTaskId(const PLLink& other) const;

    // Scheduling helpers

    /// The successor's early start with the lag taken off again.
    PLDateTime successorEarlyStartForSlacks() const;
    /// For a link from a summary task: new, unattached links from those of its children that have no
    /// successor or one outside their summary, to this link's successor. Empty for other links.
    QList<std::shared_ptr<PLLink>> predecessorLinksForSummaryChildren() const;
    /// The mirror image for a link into a summary task.
    QList<std::shared_ptr<PLLink>> successorLinksForSummaryChildren() const;

    // Field access by key (the link inspectors)

    QVariant linkValueForKey(const QString& key) const;
    /// Applies the value to a copy and asks the project whether that link may exist.
    bool isValidValue(const QVariant& value, const QString& key, QString* errorDescription) const;
    /// Applies an edit with its checks, undo and notification; true when something changed.
    bool setLinkValue(const QVariant& value, const QString& key);

    // Edits with checks: a refused type shows an error; a change that would start the successor before the
    // project start asks the user (or, with scheduling messages off, is dropped with a warning).

    void setLinkTypeWithChecks(PLLinkType type, const std::optional<PLLinkUndoRecord>& undoDict, bool notify);
    void setLinkLagWhithChecks(
        int64_t lag, PLDurationFormat format, const std::optional<PLLinkUndoRecord>& undoDict, bool notify);

    // Undo

    /// A new record of the present state.
    PLLinkUndoRecord undoDictionary() const;
    /// Restores the link (and the manual tasks) from the record; registers its own inverse.
    void undoLinkChange(const PLLinkUndoRecord& record);

    // Archive

    static QString className() { return QStringLiteral("PLLink"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

    // Microsoft Project XML

    /// The PredecessorLink element, written inside the successor's Task element.
    QString xmlRepresentationWithIndentation(const QString& indentation) const;
    /// Resolves the predecessor read from the file; a link whose predecessor is not in the project is
    /// removed from it.
    void assignPredecessor();
    /// The handler that reads a PredecessorLink element into the link (predecessor UID, type, lag in tenths
    /// of minutes, lag format); the reader of the successor's Task element pushes it.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(std::shared_ptr<PLLink> link);

private:
    void updatePredecessorHasAlsoIncomingLink();
    void postLinksDidChange();
    /// The predecessor or successor key: moves the link into the new task's list.
    bool reattach(PLTask* task, bool predecessorSide);
    /// The finish of the field edits that store directly: successor update, recalculation, undo, notice.
    void finishValueChange(const PLLinkUndoRecord& undoDict);
    /// Sets the values for a moment and asks whether the successor would still start in the project.
    void checkProjectStartDate(PLLinkType type, int64_t lag, PLDurationFormat format, std::function<void()> apply,
        bool notifyOnWarning, bool notify);
    void applyChecked(PLLinkType type, int64_t lag, PLDurationFormat format,
        const std::optional<PLLinkUndoRecord>& undoDict, bool notify);
    void registerUndo(const PLLinkUndoRecord& record);

    QString m_guid;
    PLTask* m_predecessor = nullptr;
    PLTask* m_successor = nullptr;
    PLLinkType m_type = PLLinkType::FinishToStart;
    int64_t m_lag = 0;
    PLDurationFormat m_lagFormat = PLDurationFormat::Days;
    PLProject* m_project = nullptr;
    bool m_predecessorHasAlsoIncomingLink = false;
    int64_t m_predecessorId = 0;
    int32_t m_layoutType = 1;
    QList<PLTaskUndoObject> m_taskUndoObjects;
};
