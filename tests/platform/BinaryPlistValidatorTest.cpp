#include "platform/PLBinaryPlistValidator.h"
#include "platform/PLBinaryPlistWriter.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Ref = PLBinaryPlistWriter::Ref;

// `depth` arrays, each holding the one before it and a string.
Ref nestedArrays(PLBinaryPlistWriter& plist, int depth)
{
    Ref inner = plist.string(QStringLiteral("leaf"));
    for (int level = 0; level < depth; ++level) {
        plist.beginArray();
        plist.append(inner);
        plist.append(plist.string(QStringLiteral("level")));
        inner = plist.end();
    }
    return inner;
}

// Lists laid out as this writer lays them out (every container after the objects it holds), which break or
// keep the limits of the walk from the top: the verdict and its reason are the walk's, also where a pass in the
// order of the objects could not decide.
TEST(BinaryPlistValidator, ListsWrittenItemsFirstHaveTheVerdictOfTheWalk)
{
    struct Case
    {
        const char* what;
        std::function<Ref(PLBinaryPlistWriter&)> build;
        const char* reason; // nullptr: valid
    };
    const Case cases[] = {
        { "a flat dictionary",
            [](PLBinaryPlistWriter& plist) {
                plist.beginDictionary();
                plist.insert(plist.string(QStringLiteral("a")), plist.integer(1));
                plist.insert(plist.string(QStringLiteral("b")), plist.real(2.5));
                return plist.end();
            },
            nullptr },
        { "nested as deep as allowed",
            [](PLBinaryPlistWriter& plist) { return nestedArrays(plist, PLBinaryPlistValidator::maximumDepth); },
            nullptr },
        { "nested one deeper",
            [](PLBinaryPlistWriter& plist) { return nestedArrays(plist, PLBinaryPlistValidator::maximumDepth + 1); },
            "nested too deeply" },
        { "a shared subtree expanding past the data",
            [](PLBinaryPlistWriter& plist) {
                Ref shared = plist.string(QStringLiteral("x"));
                for (int level = 0; level < 40; ++level) {
                    plist.beginArray();
                    plist.append(shared);
                    plist.append(shared);
                    shared = plist.end();
                }
                return shared;
            },
            "expand" },
        { "a dictionary keyed by a number",
            [](PLBinaryPlistWriter& plist) {
                plist.beginDictionary();
                plist.insert(plist.integer(7), plist.string(QStringLiteral("v")));
                return plist.end();
            },
            "key is not a string" },
        { "a damaged dictionary the top never reaches",
            [](PLBinaryPlistWriter& plist) {
                plist.beginDictionary();
                plist.insert(plist.integer(7), plist.string(QStringLiteral("v")));
                plist.end();
                plist.beginArray();
                plist.append(plist.string(QStringLiteral("top")));
                return plist.end();
            },
            nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PLBinaryPlistWriter plist;
        const QByteArray data = plist.write(c.build(plist));
        ASSERT_FALSE(data.isNull());
        QString why;
        const bool valid = PLBinaryPlistValidator::validate(data, &why);
        EXPECT_EQ(valid, c.reason == nullptr) << why.toStdString();
        if (c.reason) {
            EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        }
    }
}

} // namespace
