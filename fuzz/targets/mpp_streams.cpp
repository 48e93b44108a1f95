// The streams of an MPP file without the compound document around them, so that mutations land in the
// MPP structures rather than in the document's sectors. The input is a bundle of named streams:
//   [u16 path length][path, e.g. "/   114/Props"][u32 size][bytes], repeated.
// The bundle is read as a project file through the storage interface; then every table folder's blocks
// (FixedMeta and FixedData, VarMeta and Var2Data in both layouts, MPP 8 chained var data) are built and
// read, as the record steps will, and every field of each table's records is read through the version's
// field maps; the task Props' custom-field aliases are applied.

#include "FuzzSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLException.h"
#include "model/project/PLProject.h"
#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppProps.h"
#include "mpp/PLMppResourceAvailabilityReader.h"
#include "mpp/PLMppResourceCostRateTableReader.h"
#include "mpp/PLMppStorage.h"
#include "mpp/PLMppUtility.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"
#include "mpp/PLMppVersionReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <memory>

namespace {

// Reads each value the metadata lists as a string, a time stamp, an integer and a double, whatever
// its type really holds. The caller runs this with both metadata classes over the same two
// streams, so one layout is also parsed as the other. An exception ends this call only, and the
// next reader still runs.
template <class Meta> void readVarData(const PLMppStream& metaStream, const PLMppStream& values)
{
    try {
        auto meta = std::make_shared<Meta>(metaStream);
        const PLMppVarData data(meta, values);
        for (const int32_t id : meta->uniqueIdentifiers()) {
            for (const int32_t type : meta->typesWithId(id)) {
                (void)data.unicodeStringWithId(id, type);
                (void)data.timeStampWithId(id, type);
                (void)data.intValueWithId(id, type, 2);
                (void)data.doubleValueWithId(id, type);
            }
        }
        (void)data.stringValue();
    } catch (const PLException&) { }
}

// Cuts the same records in two ways, by the item sizes the metadata leads to and by a fixed size
// of 12, then looks up the offsets of the first cut in the second. The last read takes the stream
// without any metadata.
void readFixedData(const PLMppStream& metaStream, const PLMppStream& records)
{
    try {
        const PLMppFixedMeta meta(metaStream, QList<int32_t> { 47, 92, 93, 94, 95 });
        PLMppFixedData data(meta, records, 768, 100);
        PLMppFixedData equal = PLMppFixedData::withItemSize(meta, records, 12);
        for (qsizetype i = 0; i < data.itemCount(); ++i) {
            // The offset counts back from the item's end, so a 10-byte item is read at 8, while an
            // empty one asks for offset -2.
            if (const QByteArray* item = data.byteArrayValueAtIndex(i))
                (void)getTimeStamp(*item, item->size() - 2);
            // Resizing comes after the read, once the item pointer is out of scope; a pointer kept
            // across it could refer to replaced bytes.
            data.resizeByteArrayValueAtIndex(i, 200);
            (void)equal.indexFromOffset(data.offsetAtIndex(i));
        }
        (void)PLMppFixedData::withStream(records, 36, true).stringValue();
    } catch (const PLException&) { }
}

// Unlike the other stream readers, this one has no try block and neither does its call, so an
// exception thrown by these lookups would leave the target.
void readChainedData(const PLMppStream& records, const PLMppStream& chain)
{
    const PLMppBytes bytes = records.bytes();
    // Takes every whole four-byte word as a possible offset: 10 bytes give words at 0 and 4, and
    // the last two bytes are ignored.
    for (int64_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const uint32_t offset = getInvertedInt(bytes, at);
        (void)varDataGetUnicodeString(chain, offset);
        // A second level of indirection: the item's offset points into the block's own data, and
        // the word found there leads back into the chain.
        if (const std::optional<PLMppExtData> ext = getExtData(chain, offset)) {
            for (const PLMppExtDataItem& item : ext->items)
                (void)getVarDataBlock(chain, getInvertedInt(ext->data, item.offset));
        }
    }
}

/// Every var value of a resource table read as an availability block and as a cost-rate table block.
template <class VarMeta> void readResourceTableBlocks(const PLMppStream& metaStream, const PLMppStream& dataStream)
{
    try {
        const auto meta = std::make_shared<VarMeta>(metaStream);
        const PLMppVarData values(meta, dataStream);
        // Walks the metadata by index rather than by identifier and type, so each entry's offset
        // is tried; an offset that yields no value is skipped.
        for (qsizetype i = 0; i < meta->itemCount(); ++i) {
            if (const QByteArray* value = values.byteArrayValueAtOffset(meta->offsetAtIndex(i))) {
                (void)PLMppResourceAvailabilityReader::resourceAvailabilityWithData(*value);
                (void)PLMppResourceCostRateTableReader::costRateTableWithData(*value);
            }
        }
    } catch (const PLException&) { }
}

// Any version other than the two tested gets the last map, so a version added to the caller's list
// needs its own branch here.
std::unique_ptr<PLMppFieldMap> fieldMapOfVersion(const QByteArray& version)
{
    if (version == "/   19")
        return std::make_unique<PLMppFieldMap9>();
    if (version == "/   112")
        return std::make_unique<PLMppFieldMap12>();
    return std::make_unique<PLMppFieldMap14>();
}

/// Builds the three field maps of the version from its Props and reads every field of the records of a table
/// through them, as the record steps will.
void readThroughFieldMaps(const PLMppStorage& storage, const QByteArray& version, const QByteArray& folder)
{
    // Without Props there is nothing to build the maps from, so the function stops; the other
    // streams, when absent, are replaced by empty ones.
    const std::optional<PLMppStream> propsStream = openStream(storage, version, "Props");
    if (!propsStream)
        return;
    // One try block spans all three maps, so an exception while reading through the task map also
    // skips the resource and assignment maps.
    try {
        const PLMppProps9 props(*propsStream);
        const auto stream = [&](const char* name) { return openStream(storage, folder, name).value_or(PLMppStream()); };
        const PLMppFixedMeta meta(stream("FixedMeta"), 47);
        const PLMppFixedData records(meta, stream("FixedData"));
        std::shared_ptr<PLMppVarMeta> varMeta;
        if (version == "/   19")
            varMeta = std::make_shared<PLMppVarMeta9>(stream("VarMeta"));
        else
            varMeta = std::make_shared<PLMppVarMeta12>(stream("VarMeta"));
        const PLMppVarData values(varMeta, stream("Var2Data"));
        // The same records are read as tasks, resources and assignments in turn, with a fresh map
        // each round so that no fields carry over.
        for (int entity = 0; entity < 3; ++entity) {
            const std::unique_ptr<PLMppFieldMap> map = fieldMapOfVersion(version);
            if (entity == 0)
                map->createTaskFieldMap(props);
            else if (entity == 1)
                map->createResourceFieldMap(props);
            else
                map->createAssignmentFieldMap(props);
            (void)map->stringValue();
            for (qsizetype i = 0; i < records.itemCount(); ++i) {
                const QByteArray* record = records.byteArrayValueAtIndex(i);
                // A missing record becomes empty bytes and its fields are still read. The second
                // block is always empty here.
                const PLMppFixedDataPair pair { record ? PLMppBytes(*record) : PLMppBytes(), PLMppBytes() };
                // The record's index is passed as the identifier, not one read from the record
                // itself.
                for (const PLMppFieldItem& item : map->fields())
                    (void)item.readDataWithId(int32_t(i), pair, &values);
            }
        }
    } catch (const PLException&) { }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const PLMppMemoryStorage storage = PLMppMemoryStorage::fromBundle(fuzzBytes(data, size));
    PLProject project;
    PLError error;
    // A refused bundle does not end the run: the streams below are read either way, and the
    // project must have left its loading state in both cases.
    if (loadMPPStorage(project, storage, &error))
        PL_FUZZ_CHECK(!exportXMLFileWithOptions(project).isEmpty());
    else
        PL_FUZZ_CHECK(error.code() == PLFileRefusedErrorCode);
    PL_FUZZ_CHECK(!project.inFileLoad());

    // All three version folders are tried, as one bundle may hold several; an absent folder gives
    // an empty table list.
    for (const QByteArray& version : { QByteArray("/   19"), QByteArray("/   112"), QByteArray("/   114") }) {
        const std::optional<QList<QByteArray>> tables = storage.entries(version);
        for (const QByteArray& table : tables.value_or(QList<QByteArray>())) {
            const QByteArray folder = version + '/' + table;
            const auto stream
                = [&](const char* name) { return openStream(storage, folder, name).value_or(PLMppStream()); };
            readFixedData(stream("FixedMeta"), stream("FixedData"));
            readFixedData(stream("Fixed2Meta"), stream("Fixed2Data"));
            readVarData<PLMppVarMeta9>(stream("VarMeta"), stream("Var2Data"));
            readVarData<PLMppVarMeta12>(stream("VarMeta"), stream("Var2Data"));
            // Here the metadata layout follows the version, whereas the calls above try both on
            // every table.
            if (table == "TBkndRsc") {
                if (version == "/   19")
                    readResourceTableBlocks<PLMppVarMeta9>(stream("VarMeta"), stream("Var2Data"));
                else
                    readResourceTableBlocks<PLMppVarMeta12>(stream("VarMeta"), stream("Var2Data"));
            }
        }
        if (const std::optional<PLMppStream> props = openStream(storage, version, "Props"))
            (void)PLMppProps9(*props).stringValue();
        readThroughFieldMaps(storage, version, version + "/TBkndTask");
        // Aliases go into a project of their own, leaving the loaded one untouched. The MPP 12
        // layout and map serve all three versions.
        if (const std::optional<PLMppStream> taskProps = openStream(storage, version + "/TBkndTask", "Props")) {
            PLProject aliased;
            PLMppVersionReader reader(aliased, storage, PLMppCalendarLayout::Mpp12);
            const PLMppProps9 props(*taskProps);
            const PLMppFieldMap12 map;
            reader.processCustomTaskFieldNameAliases(props.byteArrayValueOfType(0x4400001), map);
        }
    }
    // The chained layout has its own folder and stream names, so it is read apart from the loop
    // above.
    const std::optional<QList<QByteArray>> tables = storage.entries("/   1");
    for (const QByteArray& table : tables.value_or(QList<QByteArray>())) {
        const QByteArray folder = "/   1/" + table;
        readChainedData(openStream(storage, folder, "FixFix   0").value_or(PLMppStream()),
            openStream(storage, folder, "FixDeferFix   0").value_or(PLMppStream()));
    }
    try {
        if (const std::optional<PLMppStream> props = openStream(storage, "/   1", "Props"))
            (void)PLMppProps8(*props).count();
    } catch (const PLException&) { }
    return 0;
}
