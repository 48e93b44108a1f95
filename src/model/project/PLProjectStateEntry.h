#pragma once

#include <QString>

#include <memory>

class PLEntry;

/// One finding of a calculation in the project's errors or warnings: the entry it is about (the project
/// summary task for the whole project; none in the placeholder rows of the messages list), the message
/// and the height of the row that shows it.
class PLProjectStateEntry
{
public:
    PLProjectStateEntry() = default;
    PLProjectStateEntry(const std::shared_ptr<PLEntry>& entry, const QString& message)
        : m_entry(entry)
        , m_message(message)
    { }

    /// The entry concerned, or null once it is gone (the finding does not keep it alive).
    std::shared_ptr<PLEntry> entry() const { return m_entry.lock(); }
    void setEntry(const std::shared_ptr<PLEntry>& entry) { m_entry = entry; }
    const QString& message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    /// Points; the messages list stores the height it measured for the wrapped message.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }

private:
    std::weak_ptr<PLEntry> m_entry;
    QString m_message;
    double m_rowHeight = 35.0;
};
