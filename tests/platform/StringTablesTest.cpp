/*
 * Looks up texts by table and key, and checks what comes back when the key, the table or the
 * default is missing. One test starts lookups from several threads at once. Another reads the raw
 * JSON of the tables from the resources, since a parsed object no longer shows a key that was
 * named twice. The last fills numbered placeholders with real arguments.
 */
#include "platform/PLLocalizedString.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(StringTables, ConcurrentFirstLookupsAgree)
{
    // Documents are read on worker threads, which may be the first to touch a table.
    std::vector<QString> results(8);
    // Each thread writes only its own element of a vector sized beforehand, so the results need no
    // lock; they are read after the joins.
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&results, i] {
            for (int n = 0; n < 200; ++n)
                results[i] = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotNumber"));
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const QString& result : results)
        EXPECT_EQ(result, results.front());
    // Agreement alone is not enough: eight failed lookups would all answer the key.
    EXPECT_NE(results.front(), QStringLiteral("ValueNotNumber"));
}

TEST(StringTables, LooksUpKeysAndAnswersTheKeyWhenMissing)
{
    const QString corrupt = QStringLiteral("File is corrupt or of the wrong format.");
    // Here the text is its own key, so callers get the same words whether or not a table lists it.
    EXPECT_EQ(PLLocalizedString(QStringLiteral("PLErrorStrings"), corrupt), corrupt);
    EXPECT_EQ(PLLocalizedString(QStringLiteral("LocalizableStrings"), corrupt), corrupt);

    const QString notEmpty = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty"));
    EXPECT_FALSE(notEmpty.isEmpty());
    EXPECT_NE(notEmpty, QStringLiteral("ValueNotEmpty"));
    EXPECT_EQ(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShortFinishToStart")),
        QStringLiteral("FS"));

    EXPECT_EQ(
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));
    EXPECT_EQ(PLLocalizedString(QStringLiteral("NoSuchTable"), QStringLiteral("ValueNotEmpty")),
        QStringLiteral("ValueNotEmpty"));
    EXPECT_EQ(PLLocalizedStringWithDefault(
                  QStringLiteral("PLErrorStrings"), QStringLiteral("NoSuchKey"), QStringLiteral("fallback")),
        QStringLiteral("fallback"));
    // A null default counts as no default, so the key comes back instead of an empty text.
    EXPECT_EQ(PLLocalizedStringWithDefault(QStringLiteral("PLErrorStrings"), QStringLiteral("NoSuchKey"), QString()),
        QStringLiteral("NoSuchKey"));
}

// Every compiled-in table must parse, hold only non-empty texts, use the placeholders that QString::arg fills
// (a "%@" or "%d" copied from elsewhere would show up verbatim in the interface), and name each key once (the
// parser keeps one of two texts of a key silently, so one of its callers shows the other's text).
TEST(StringTables, EveryTableIsWellFormed)
{
    const QStringList files = QDir(QStringLiteral(":/strings")).entryList({ QStringLiteral("*.json") });
    // A missing resource folder gives an empty list, and the loop below would then pass without
    // checking anything. These two names rule that out.
    ASSERT_TRUE(files.contains(QStringLiteral("PLErrorStrings.json")));
    ASSERT_TRUE(files.contains(QStringLiteral("LocalizableStrings.json")));
    // Matches "%@", "%d", "%ld" or "%s", but not the "%1" or "%L1" of QString::arg.
    const QRegularExpression foreignPlaceholder(QStringLiteral("%(@|l?[dilu]|s)"));
    // Captures a key up to its closing quote, stepping over escaped characters, and wants a colon
    // after it. Being tied to the line start, it finds only the first key of a line.
    const QRegularExpression keyLine(
        QString::fromLatin1("^\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*:"), QRegularExpression::MultilineOption);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(QStringLiteral(":/strings/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        ASSERT_TRUE(document.isObject());
        const QJsonObject table = document.object();
        QStringList keys;
        for (auto match = keyLine.globalMatch(QString::fromUtf8(text)); match.hasNext();)
            keys.append(match.next().captured(1));
        // The parsed table counts distinct keys. Ten keys with one written twice give eleven
        // matches against ten entries; two keys on one line give a match too few.
        EXPECT_EQ(keys.size(), table.size()) << "every key on a line of its own, named once";
        // Sorting puts equal keys side by side. This catches what the count misses: one key named
        // twice and two others sharing a line cancel each other out.
        keys.sort();
        for (qsizetype i = 1; i < keys.size(); ++i)
            EXPECT_NE(keys[i], keys[i - 1]) << "a key named twice";
        for (auto it = table.begin(); it != table.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            ASSERT_TRUE(it.value().isString());
            EXPECT_FALSE(it.value().toString().isEmpty());
            EXPECT_FALSE(foreignPlaceholder.match(it.value().toString()).hasMatch());
        }
    }
}

TEST(StringTables, FormatsFillWithArg)
{
    const QString title = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLLinkCreateErrorTitle"));
    // Each arg() fills the lowest numbered placeholder left, so 3 goes in first and 7 second,
    // whatever their order in the sentence. With only one placeholder the 7 would be missing.
    const QString filled = title.arg(3).arg(7);
    EXPECT_TRUE(filled.contains(QLatin1Char('3')) && filled.contains(QLatin1Char('7'))) << filled.toStdString();
    const QString deleteTitle
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLResourceDeleteWarningTitle"));
    EXPECT_TRUE(deleteTitle.arg(QStringLiteral("(3) \"Anna\"")).contains(QStringLiteral("\"Anna\"")));
}
