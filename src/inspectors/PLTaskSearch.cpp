/*
 * Finds tasks of a project by typed text, read as a number, a description or a name. reset fills
 * parallel lists of candidates, lower-cased descriptions and lower-cased names, so filter compares
 * ready strings and gets the task from the position of a hit. The lists hold raw pointers and
 * copied texts, so reset has to run again after tasks are removed or renamed.
 */
#include "inspectors/PLTaskSearch.h"

#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

void PLTaskSearch::clear()
{
    m_candidates.clear();
    m_lowerDescriptions.clear();
    m_lowerNames.clear();
    m_candidateIndex.clear();
    m_tasksById.clear();
}

void PLTaskSearch::reset(const PLProject* project, const PLTask* task)
{
    reset(project, task, {});
}

void PLTaskSearch::reset(
    const PLProject* project, const PLTask* task, const std::function<bool(const PLTask*)>& excluded)
{
    clear();
    if (!project)
        return;
    const PLTask* projectTask = project->projectTask().get();
    const auto& tasks = project->tasks();
    m_candidates.reserve(tasks.size());
    m_lowerDescriptions.reserve(tasks.size());
    m_lowerNames.reserve(tasks.size());
    m_tasksById.reserve(tasks.size());
    for (const auto& each : tasks) {
        if (each.get() == projectTask)
            continue;
        // The id map is filled before the exclusions apply, so a typed number can still find a
        // task that is no candidate.
        m_tasksById.insert(int64_t(each->taskId()), each.get());
        if (each.get() == task || each->isNull() || (excluded && excluded(each.get())))
            continue;
        m_candidateIndex.insert(each.get(), m_candidates.size());
        m_candidates.append(each.get());
        m_lowerDescriptions.append(each->description().toLower());
        m_lowerNames.append(each->name().toLower());
    }
}

PLTaskSearch::Parsed PLTaskSearch::parse(const QString& text)
{
    Parsed parsed;
    // Without its bracket "(12" reads as the bare number 12. "12 Build" has a number too, but the
    // words after it make numberOnly false.
    parsed.text = text.startsWith(QLatin1Char('(')) ? text.mid(1) : text;
    const QString& s = parsed.text;
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    const qsizetype digitsStart = i;
    int64_t number = 0;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        // Digits that could overflow the number are left out but still consumed, so they do not
        // count as text after it.
        if (number < INT64_MAX / 10)
            number = number * 10 + (s.at(i).unicode() - '0');
        ++i;
    }
    if (i == digitsStart)
        return parsed;
    parsed.hasNumber = true;
    parsed.number = negative ? -number : number;
    parsed.numberOnly = s.mid(i).trimmed().isEmpty();
    return parsed;
}

QList<PLTask*> PLTaskSearch::filter(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return m_candidates;
    const Parsed parsed = parse(text);
    QList<PLTask*> found;
    // A bare number is looked up by id alone: an unknown id gives an empty list, with no fallback
    // to names.
    if (parsed.hasNumber && parsed.numberOnly) {
        if (PLTask* task = m_tasksById.value(parsed.number))
            found.append(task);
        return found;
    }
    const QString needle = parsed.text.toLower();
    const QStringList& haystack = parsed.hasNumber ? m_lowerDescriptions : m_lowerNames;
    for (qsizetype i = 0; i < haystack.size(); ++i) {
        if (haystack.at(i).contains(needle))
            found.append(m_candidates.at(i));
    }
    return found;
}

qsizetype PLTaskSearch::indexOfItemWithStringValue(const QList<PLTask*>& items, const QString& text) const
{
    const Parsed parsed = parse(text);
    // Without a hit here the search goes on to the names, so a task named "2024" can still be
    // found. That comparison takes the whole text, including a leading bracket.
    if (parsed.hasNumber) {
        const QString needle = parsed.text.toLower();
        for (qsizetype i = 0; i < items.size(); ++i) {
            PLTask* task = items.at(i);
            if (parsed.numberOnly ? int64_t(task->taskId()) == parsed.number
                                  : task->description().toLower().contains(needle))
                return i;
        }
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i)->name().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
