#pragma once

#include <QChar>
#include <QString>

#include <functional>
#include <memory>

/// An immutable set of Unicode characters, tested by code point. Copies share their definition.
class PLCharacterSet
{
public:
    using Predicate = std::function<bool(char32_t)>;

    /// The empty set.
    PLCharacterSet() = default;
    explicit PLCharacterSet(Predicate isMember);

    /// Space separators (category Zs) and the horizontal tab.
    static PLCharacterSet whitespaceCharacterSet();
    /// U+000A to U+000D, U+0085, U+2028 and U+2029.
    static PLCharacterSet newlineCharacterSet();
    static PLCharacterSet whitespaceAndNewlineCharacterSet();
    /// Decimal digits of every script (category Nd).
    static PLCharacterSet decimalDigitCharacterSet();
    /// Letters and marks (categories L and M).
    static PLCharacterSet letterCharacterSet();
    /// Letters, marks and numbers (categories L, M and N).
    static PLCharacterSet alphanumericCharacterSet();
    static PLCharacterSet punctuationCharacterSet();
    static PLCharacterSet uppercaseLetterCharacterSet();
    static PLCharacterSet lowercaseLetterCharacterSet();
    static PLCharacterSet characterSetWithCharactersInString(const QString& characters);

    PLCharacterSet invertedSet() const;
    PLCharacterSet unionWith(const PLCharacterSet& other) const;

    bool characterIsMember(QChar character) const { return longCharacterIsMember(character.unicode()); }
    bool longCharacterIsMember(char32_t character) const { return m_isMember && (*m_isMember)(character); }

private:
    std::shared_ptr<const Predicate> m_isMember;
};
