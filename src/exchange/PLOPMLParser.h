#pragma once

#include <QByteArray>
#include <QList>

#include <memory>

class PLError;
class PLProject;
class PLTask;

/// Reads an OPML document as tasks: one per outline element (element names compared ignoring case),
/// named by its text attribute (a blank row without one), nested as the outline elements are, so that the
/// copies inserted keep the outline. The tasks belong to the project but are not inserted.
class PLOPMLParser
{
public:
    explicit PLOPMLParser(PLProject* project);

    /// Reads the whole document; on success appends the tasks in document order. A document that is not
    /// well-formed appends nothing and the error names the line; one nested deeper than a project may be
    /// appends nothing either.
    bool parseData(const QByteArray& data, QList<std::shared_ptr<PLTask>>& resultTasks, PLError* error);

    int64_t numberOfTasks() const { return m_numberOfTasks; }

private:
    PLProject* m_project;
    int64_t m_numberOfTasks = 0;
};
