#include "controls/PLMnemonics.h"

#include <QHash>

#include <functional>
#include <vector>

namespace PLMnemonics {

namespace {

struct Candidate
{
    QChar key;
    qsizetype position = 0;
};

/// A title's characters that may stand as its mnemonic, best first: the first letters of its words, then its
/// other letters and digits; each character (without case) once, at its best place.
std::vector<Candidate> candidatesOf(const QString& title)
{
    std::vector<Candidate> initials;
    std::vector<Candidate> others;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        if (!c.isLetterOrNumber())
            continue;
        const bool initial = i == 0 || !title.at(i - 1).isLetterOrNumber();
        (initial ? initials : others).push_back({ c.toLower(), i });
    }
    std::vector<Candidate> candidates;
    for (const std::vector<Candidate>* list : { &initials, &others }) {
        for (const Candidate& candidate : *list) {
            bool seen = false;
            for (const Candidate& taken : candidates)
                seen = seen || taken.key == candidate.key;
            if (!seen)
                candidates.push_back(candidate);
        }
    }
    return candidates;
}

} // namespace

QStringList withMnemonics(const QStringList& titles)
{
    std::vector<std::vector<Candidate>> candidates;
    candidates.reserve(size_t(titles.size()));
    for (const QString& title : titles)
        candidates.push_back(candidatesOf(title));

    // A matching of titles to characters that is as large as it can be (augmenting paths), each title trying
    // its characters best first, earlier titles first.
    QHash<QChar, qsizetype> ownerOfKey;
    std::vector<qsizetype> chosen(size_t(titles.size()), -1);
    const std::function<bool(qsizetype, QHash<QChar, bool>&)> place
        = [&](qsizetype title, QHash<QChar, bool>& visited) {
              const std::vector<Candidate>& list = candidates[size_t(title)];
              for (size_t i = 0; i < list.size(); ++i) {
                  const QChar key = list[i].key;
                  if (visited.value(key))
                      continue;
                  visited.insert(key, true);
                  const auto owner = ownerOfKey.constFind(key);
                  if (owner == ownerOfKey.constEnd() || place(*owner, visited)) {
                      ownerOfKey.insert(key, title);
                      chosen[size_t(title)] = qsizetype(i);
                      return true;
                  }
              }
              return false;
          };
    for (qsizetype title = 0; title < titles.size(); ++title) {
        // Its best free character; only a title left without one moves earlier titles to others.
        const std::vector<Candidate>& list = candidates[size_t(title)];
        for (size_t i = 0; i < list.size() && chosen[size_t(title)] < 0; ++i) {
            if (!ownerOfKey.contains(list[i].key)) {
                ownerOfKey.insert(list[i].key, title);
                chosen[size_t(title)] = qsizetype(i);
            }
        }
        if (chosen[size_t(title)] < 0) {
            QHash<QChar, bool> visited;
            place(title, visited);
        }
    }

    QStringList marked;
    marked.reserve(titles.size());
    for (qsizetype title = 0; title < titles.size(); ++title) {
        const QString& plain = titles.at(title);
        const qsizetype at = chosen[size_t(title)] >= 0
            ? candidates[size_t(title)][size_t(chosen[size_t(title)])].position
            : qsizetype(-1);
        QString text;
        text.reserve(plain.size() + 2);
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (i == at)
                text += u'&';
            if (plain.at(i) == u'&')
                text += u'&';
            text += plain.at(i);
        }
        marked.append(text);
    }
    return marked;
}

QString plainText(const QString& marked)
{
    QString plain;
    plain.reserve(marked.size());
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked.at(i) == u'&') {
            // "&&" is one literal "&"; a single "&" only marks the next character.
            if (i + 1 < marked.size() && marked.at(i + 1) == u'&')
                ++i;
            else
                continue;
        }
        plain += marked.at(i);
    }
    return plain;
}

QChar mnemonic(const QString& marked)
{
    for (qsizetype i = 0; i + 1 < marked.size(); ++i) {
        if (marked.at(i) != u'&')
            continue;
        if (marked.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return marked.at(i + 1).toLower();
    }
    return {};
}

} // namespace PLMnemonics
