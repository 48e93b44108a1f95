#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "platform/PLArchiveClassRegistry.h"

#include <gtest/gtest.h>

namespace {

// Stand-ins for the document side: the archiver pair only holds their addresses.
struct FakeDocument
{
};
struct FakeProject
{
};

// An entity that reads its context as the model classes do: the project from the coder, and for a
// template a moved date.
class ContextProbe : public PLCoding
{
public:
    int64_t start = 0;
    PLProject* project = nullptr;
    PLDocumentInterface* document = nullptr;
    bool sawUnarchiver = false;
    bool sawTemplate = false;
    PLStyle* archivedStyleParent = nullptr;
    mutable PLStyle* seenStyleParent = nullptr;

    QString archiveClassName() const override { return QStringLiteral("PLContextProbe"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        if (PLKeyedArchiver* archiver = PLKeyedArchiver::fromCoder(coder))
            seenStyleParent = archiver->styleParent();
        coder.encodeInt64(start, QStringLiteral("Start"));
    }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        start = coder.decodeInt64(QStringLiteral("Start"));
        PLKeyedUnarchiver* unarchiver = PLKeyedUnarchiver::fromCoder(coder);
        sawUnarchiver = unarchiver != nullptr;
        if (!unarchiver)
            return true;
        project = unarchiver->project();
        document = unarchiver->document();
        sawTemplate = unarchiver->isTemplate();
        if (unarchiver->isTemplate())
            start += unarchiver->offset();
        return true;
    }
};

class KeyedArchiverTest : public ::testing::Test
{
protected:
    void SetUp() override { PLArchiveClassRegistry::registerClass<ContextProbe>(QStringLiteral("PLContextProbe")); }

    FakeDocument m_document;
    FakeProject m_project;
    PLDocumentInterface* document() { return reinterpret_cast<PLDocumentInterface*>(&m_document); }
    PLProject* project() { return reinterpret_cast<PLProject*>(&m_project); }
};

} // namespace

TEST_F(KeyedArchiverTest, EntitiesReadTheDecodingContext)
{
    auto probe = std::make_shared<ContextProbe>();
    probe->start = 1000;
    PLKeyedArchiver archiver;
    archiver.setProject(project());
    archiver.setDocument(document());
    PLStyle* style = reinterpret_cast<PLStyle*>(&m_project);
    archiver.setStyleParent(style);
    EXPECT_FALSE(archiver.isTemplate());
    archiver.encodeObject(probe, QStringLiteral("Probe"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_EQ(probe->seenStyleParent, style);

    // A project: the offset stays 0 and the dates are kept.
    {
        PLKeyedUnarchiver unarchiver(data);
        unarchiver.setProject(project());
        unarchiver.setDocument(document());
        EXPECT_EQ(unarchiver.offset(), 0);
        auto read = unarchiver.decodeObjectOfClass<ContextProbe>(QStringLiteral("Probe"));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->sawUnarchiver);
        EXPECT_EQ(read->project, project());
        EXPECT_EQ(read->document, document());
        EXPECT_FALSE(read->sawTemplate);
        EXPECT_EQ(read->start, 1000);
    }
    // A template: the entity moves its dates by the offset the reader set.
    {
        PLKeyedUnarchiver unarchiver(data);
        unarchiver.setIsTemplate(true);
        unarchiver.setOldStart(1000);
        unarchiver.setOffset(1440);
        auto read = unarchiver.decodeObjectOfClass<ContextProbe>(QStringLiteral("Probe"));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->sawTemplate);
        EXPECT_EQ(read->start, 2440);
    }
    // A plain reader carries no context.
    {
        PLArchiveReader reader(data);
        auto read = reader.decodeObjectOfClass<ContextProbe>(QStringLiteral("Probe"));
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->sawUnarchiver);
    }
}

TEST_F(KeyedArchiverTest, DecodeObjectWithDataReadsTheRootObjectOnly)
{
    auto probe = std::make_shared<ContextProbe>();
    probe->start = 5;
    const QVariant root = PLKeyedUnarchiver::decodeObjectWithData(PLArchiveWriter::archivedData(codingVariant(probe)));
    auto read = codingObject<ContextProbe>(root);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->start, 5);
    EXPECT_EQ(read->project, nullptr); // no document or project for pasteboard entries

    // An archive without "root", and data that is no archive at all, answer nothing.
    PLKeyedArchiver archiver;
    archiver.encodeObject(codingVariant(probe), QStringLiteral("Other"));
    EXPECT_FALSE(PLKeyedUnarchiver::decodeObjectWithData(archiver.finishEncoding()).isValid());
    PLError error;
    EXPECT_FALSE(PLKeyedUnarchiver::decodeObjectWithData(QByteArray("tab\tseparated\ttext"), &error).isValid());
    EXPECT_FALSE(error.isNull());
}
