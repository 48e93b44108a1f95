#pragma once

#include "platform/PLCoding.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class PLProject;
class PLTask;
class QObject;

inline const QString PLKanbanStandardColumnPrefix = QStringLiteral("PLKanbanStandardColumn");
inline const QString PLKanbanStandardColumnNotStarted = QStringLiteral("PLKanbanStandardColumnNotStarted");
inline const QString PLKanbanStandardColumnInProgress = QStringLiteral("PLKanbanStandardColumnInProgress");
inline const QString PLKanbanStandardColumnDone = QStringLiteral("PLKanbanStandardColumnDone");
/// A former standard column; documents that still hold it are read without it.
inline const QString PLKanbanStandardColumnNextUp = QStringLiteral("PLKanbanStandardColumnNextUp");
inline const QString PLKanbanCustomColumnPrefix = QStringLiteral("PLKanbanCustomColumn");

// Object: the project (not the document); userInfo {PLKanbanColumnKey: the column as a PLCodingPtr}.
inline const QString PLKanbanColumnDidChange = QStringLiteral("PLKanbanColumnDidChange");
inline const QString PLKanbanColumnKey = QStringLiteral("PLKanbanColumn");

/// One column of the Kanban board: an identifier fixed at creation, a title, a width and the percent
/// complete the column stands for. The project owns its columns and decides in which one a task belongs;
/// three standard columns (not started, in progress, done) always exist, custom ones lie between them.
class PLKanbanColumn : public PLCoding, public std::enable_shared_from_this<PLKanbanColumn>
{
public:
    using TaskList = QList<std::shared_ptr<PLTask>>;

    /// An empty column for the archive reader.
    PLKanbanColumn() = default;
    /// A new column of the project: width 250, percent complete 1 for in progress, 100 for done, else 0.
    PLKanbanColumn(PLProject* project, const QString& identifier);

    const QString& identifier() const { return m_identifier; }
    bool isStandardColumn() const { return m_identifier.startsWith(PLKanbanStandardColumnPrefix); }
    bool canHavePercentComplete() const { return !isStandardColumn(); }

    /// The stored title; a standard column without one answers its localized standard name.
    QString title() const;
    const QString& storedTitle() const { return m_title; }
    /// Registers its inverse (when registerUndo) and posts PLKanbanColumnDidChange (when notify).
    void setTitle(const QString& title);

    int64_t percentComplete() const { return m_percentComplete; }
    /// Refused for a standard column; the project's sorted custom columns follow a change.
    void setPercentComplete(int64_t percentComplete);
    int64_t oldPercentComplete() const { return m_oldPercentComplete; }
    void setOldPercentComplete(int64_t percentComplete) { m_oldPercentComplete = percentComplete; }
    /// -1, 0 or 1 as this column's percent complete is below, equal to or above the other's.
    int comparePercentComplete(const PLKanbanColumn& other) const;

    /// Width in points at scale 1; setting it registers no undo and posts nothing.
    double width() const { return m_width; }
    void setWidth(double width);
    /// The width on screen, kept by the board.
    double scaledWidth() const { return m_scaledWidth; }
    void setScaledWidth(double width) { m_scaledWidth = width; }

    /// The tasks the board shows in the column, and the board's scratch lists of a batch update.
    TaskList& tasks() { return m_tasks; }
    const TaskList& tasks() const { return m_tasks; }
    TaskList& tasksToRemove() { return m_tasksToRemove; }
    TaskList& tasksToAdd() { return m_tasksToAdd; }

    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    /// The board's table of the column (not owned).
    QObject* viewController() const { return m_viewController; }
    void setViewController(QObject* controller) { m_viewController = controller; }
    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    static QString className() { return QStringLiteral("PLKanbanColumn"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    /// Registers the inverse edit on the undo manager of the project's document.
    void registerInverse(std::function<void(PLKanbanColumn&)> inverse);
    void postDidChange();

    QString m_title;
    bool m_registerUndo = true;
    bool m_notify = true;
    PLProject* m_project = nullptr;
    QString m_identifier;
    double m_width = 250.0;
    double m_scaledWidth = 0;
    int64_t m_percentComplete = 0;
    int64_t m_oldPercentComplete = 0;
    TaskList m_tasks;
    TaskList m_tasksToRemove;
    TaskList m_tasksToAdd;
    QObject* m_viewController = nullptr;
};

/// The column a task put back from an undo record may point at: the recorded one while it is on the
/// project's board, else the one the board's rules give the task. A record can outlive its column's place
/// on the board (a column removed without undo, or one whose removal has left the undo stack).
PLKanbanColumn* kanbanColumnOnBoard(const PLProject* project, const PLTask& task, PLKanbanColumn* recorded);
