/*
 * Defines the standard character sets and the ways to build new ones. Each set is a predicate on a
 * code point held behind a shared pointer, so copying a set copies a pointer and not the test. A
 * standard set is a function-local static, made at its first use and handed out as a copy. The
 * combining methods capture whole sets by value, so a derived set keeps the definitions it tests
 * alive after its sources are gone.
 */
#include "platform/PLCharacterSet.h"

#include <QSet>

// An empty function is stored as a null pointer, which makes the set empty; stored as it is, it
// would throw std::bad_function_call at the first test.
PLCharacterSet::PLCharacterSet(Predicate isMember)
    : m_isMember(isMember ? std::make_shared<const Predicate>(std::move(isMember)) : nullptr)
{ }

// The standard sets are built once; copies share the immutable definition.
PLCharacterSet PLCharacterSet::whitespaceCharacterSet()
{
    // The tab needs its own test because Unicode classes it as a control character (Cc), not as a
    // space separator.
    static const PLCharacterSet s_set(
        [](char32_t c) { return c == U'\t' || QChar::category(c) == QChar::Separator_Space; });
    return s_set;
}

PLCharacterSet PLCharacterSet::newlineCharacterSet()
{
    static const PLCharacterSet s_set(
        [](char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; });
    return s_set;
}

PLCharacterSet PLCharacterSet::whitespaceAndNewlineCharacterSet()
{
    // Both tests are written out in one predicate, which saves the two nested calls that a
    // unionWith of the two sets would make for each character.
    static const PLCharacterSet s_set([](char32_t c) {
        return c == U'\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029
            || QChar::category(c) == QChar::Separator_Space;
    });
    return s_set;
}

PLCharacterSet PLCharacterSet::decimalDigitCharacterSet()
{
    static const PLCharacterSet s_set([](char32_t c) { return QChar::category(c) == QChar::Number_DecimalDigit; });
    return s_set;
}

// Marks count so that a letter written with a combining accent, such as "e" followed by U+0301, is
// made of members only.
static bool isLetterOrMark(char32_t c)
{
    return QChar::isLetter(c) || QChar::isMark(c);
}

PLCharacterSet PLCharacterSet::letterCharacterSet()
{
    static const PLCharacterSet s_set(isLetterOrMark);
    return s_set;
}

PLCharacterSet PLCharacterSet::alphanumericCharacterSet()
{
    static const PLCharacterSet s_set([](char32_t c) { return isLetterOrMark(c) || QChar::isNumber(c); });
    return s_set;
}

PLCharacterSet PLCharacterSet::punctuationCharacterSet()
{
    static const PLCharacterSet s_set([](char32_t c) { return QChar::isPunct(c); });
    return s_set;
}

PLCharacterSet PLCharacterSet::uppercaseLetterCharacterSet()
{
    static const PLCharacterSet s_set([](char32_t c) {
        // A titlecase letter such as U+01C5 has a category of its own, so a test for
        // Letter_Uppercase alone would leave it out.
        const auto category = QChar::category(c);
        return category == QChar::Letter_Uppercase || category == QChar::Letter_Titlecase;
    });
    return s_set;
}

PLCharacterSet PLCharacterSet::lowercaseLetterCharacterSet()
{
    static const PLCharacterSet s_set([](char32_t c) { return QChar::category(c) == QChar::Letter_Lowercase; });
    return s_set;
}

PLCharacterSet PLCharacterSet::characterSetWithCharactersInString(const QString& characters)
{
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF becomes one member and not two
    // halves; repeated characters collapse in the set.
    QSet<char32_t> members;
    for (const char32_t c : characters.toUcs4())
        members.insert(c);
    return PLCharacterSet([members = std::move(members)](char32_t c) { return members.contains(c); });
}

PLCharacterSet PLCharacterSet::invertedSet() const
{
    // The inverse of a default-made set holds every code point, as longCharacterIsMember answers
    // false for all of them there.
    return PLCharacterSet([self = *this](char32_t c) { return !self.longCharacterIsMember(c); });
}

PLCharacterSet PLCharacterSet::unionWith(const PLCharacterSet& other) const
{
    return PLCharacterSet(
        [self = *this, other](char32_t c) { return self.longCharacterIsMember(c) || other.longCharacterIsMember(c); });
}
