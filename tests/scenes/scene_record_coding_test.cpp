// Scene records, lists and exchange files to and from property lists: the
// keys and kinds written, what decoding requires, ignores and refuses.

#include "scenes/SceneIdText.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/SceneTestFixtures.h"

#include "platform/PropertyListCoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace halcyonite {
namespace {

using platform::PropertyList;

// Converts scene records, lists of them and exchange files to property lists and back, and pins
// down what each direction promises. One sample record feeds nearly all the tests: the encoding
// tests look at keys and value kinds, while the decoding tests either compare a round trip field
// by field or change one part of the encoded dictionary and decode it again. Some checks work on
// the property list in memory and others pass through the encoded bytes. A fault in one record is
// expected to fail the list or exchange file around it.
SceneRecord sampleRecord()
{
    SceneRecord record;
    record.id = *parseSceneId("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    record.name = "Aurora";
    // Fractions such as .25 and .5 are exact in a double, so the tests can compare times for
    // equality without a tolerance.
    record.createdAt = {736257600.25};
    record.updatedAt = {736257700.5};
    record.payload = test::samplePayload();
    record.previewFileName = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.jpg";
    return record;
}

// Every comparison is exact and non-fatal, so one run reports all the fields that differ. A NaN in
// any number would make equal records look different.
void expectSameRecord(const SceneRecord& a, const SceneRecord& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.createdAt, b.createdAt);
    EXPECT_EQ(a.updatedAt, b.updatedAt);
    EXPECT_EQ(a.payload.themeRawValue, b.payload.themeRawValue);
    EXPECT_EQ(a.payload.numbers, b.payload.numbers);
    EXPECT_EQ(a.payload.bools, b.payload.bools);
    EXPECT_EQ(a.payload.strings, b.payload.strings);
    EXPECT_EQ(a.payload.colors, b.payload.colors);
    EXPECT_EQ(a.previewFileName, b.previewFileName);
}

// The value must be a dictionary, since the pointer is dereferenced without a check. The expected
// lists in the tests are alphabetical, so they rely on the dictionary iterating in key order.
std::vector<std::string> keysOf(const PropertyList& value)
{
    std::vector<std::string> keys;
    for (const auto& entry : *value.asDictionary())
        keys.push_back(entry.first);
    return keys;
}

TEST(SceneRecordEncoding, WritesEachFieldWithItsKind)
{
    const PropertyList encoded = toPropertyList(sampleRecord());
    // Stops the test here if the record did not become a dictionary, because the lines below
    // dereference what they find in it.
    ASSERT_NE(encoded.asDictionary(), nullptr);
    // The sample id was parsed from lower-case text, so this also shows that ids are written in
    // upper case.
    EXPECT_EQ(*encoded.find("id")->asString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(*encoded.find("name")->asString(), "Aurora");
    EXPECT_EQ(encoded.find("createdAt")->asDate()->secondsSince2001, 736257600.25);
    EXPECT_EQ(encoded.find("updatedAt")->asDate()->secondsSince2001, 736257700.5);
    EXPECT_EQ(*encoded.find("previewFileName")->asString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.jpg");

    const PropertyList& payload = *encoded.find("payload");
    EXPECT_EQ(*payload.find("themeRawValue")->asString(), "contour");
    // 0.8125 is 13/16 and exact in both float and double, so widening the stored float to a real
    // loses nothing.
    EXPECT_EQ(*payload.find("numbers")->find("contourLineDensity")->asReal(), 0.8125);
    EXPECT_EQ(*payload.find("bools")->find("autoPilotEnabled")->asBool(), true);
    const auto& tint = *payload.find("colors")->find("tint")->asArray();
    // The size is asserted first because the elements are indexed right after.
    ASSERT_EQ(tint.size(), 3u);
    EXPECT_EQ(*tint[0].asReal(), 0.25);
    // asReal gives null for any other kind, so a non-null result is itself the proof of the kind.
    EXPECT_NE(tint[2].asReal(), nullptr) << "a component of 1 is still a real, not an integer";
}

TEST(SceneRecordEncoding, LeavesOutAnAbsentPreviewAndKeepsEmptyMaps)
{
    SceneRecord record = sampleRecord();
    record.previewFileName.reset();
    record.payload = ScenePayload{"nowhere", {}, {}, {}, {}};
    const PropertyList encoded = toPropertyList(record);
    // An absent preview leaves its key out altogether instead of writing an empty value, so five
    // keys remain.
    EXPECT_EQ(keysOf(encoded), (std::vector<std::string>{"createdAt", "id", "name", "payload", "updatedAt"}));
    EXPECT_EQ(keysOf(*encoded.find("payload")),
              (std::vector<std::string>{"bools", "colors", "numbers", "strings", "themeRawValue"}));
    // Empty maps still have to be written, because decoding refuses a payload that lacks any of
    // the four.
    for (const char* map : {"numbers", "bools", "strings", "colors"})
        EXPECT_TRUE(encoded.find("payload")->find(map)->asDictionary()->empty()) << map;

    auto bytes = encodeSceneRecords(std::vector{record});
    ASSERT_TRUE(bytes) << bytes.error();
    auto decoded = decodeSceneRecords(*bytes);
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_EQ(decoded->size(), 1u);
    EXPECT_FALSE((*decoded)[0].previewFileName.has_value());
    // An unknown theme value comes back as it was stored; coding does not replace it with a known
    // theme.
    EXPECT_EQ((*decoded)[0].payload.themeRawValue, "nowhere");
}

TEST(SceneRecordEncoding, ExchangeFileCarriesVersionSceneAndPreviewBytes)
{
    SceneExchangeFile file;
    file.scene = sampleRecord();
    // The zero byte in the middle would cut the data short if it were ever handled as C text.
    file.previewJPEGData = PropertyList::Data{0xFF, 0xD8, 0x00, 0xFF, 0xD9};
    const PropertyList encoded = toPropertyList(file);
    // The version was not set above, so this checks the default of a new exchange file.
    EXPECT_EQ(*encoded.find("version")->asInteger(), 1);
    EXPECT_EQ(*encoded.find("previewJPEGData")->asData(), *file.previewJPEGData);

    file.previewJPEGData.reset();
    // A missing key is reported as null, which separates "not written" from "written but empty".
    EXPECT_EQ(toPropertyList(file).find("previewJPEGData"), nullptr);

    file.version = 2;
    auto bytes = encodeSceneExchangeFile(file);
    ASSERT_TRUE(bytes);
    auto decoded = decodeSceneExchangeFile(*bytes);
    ASSERT_TRUE(decoded) << "the version is the importer's check, not the decoder's";
    EXPECT_EQ(decoded->version, 2);
    expectSameRecord(decoded->scene, file.scene);
}

TEST(SceneRecordDecoding, RoundTripsListsInOrder)
{
    std::vector<SceneRecord> records{sampleRecord(), sampleRecord(), sampleRecord()};
    records[1].id = QUuid::createUuid();
    // An empty name is a valid value and has to survive, unlike a missing name key, which is
    // refused.
    records[1].name = "";
    records[1].previewFileName.reset();
    records[2].id = QUuid::createUuid();
    // A negative value is a time before 2001, the zero point of these dates.
    records[2].createdAt = {-3.75};
    // These two sit near the ends of the float range: 3.0e38 is just below the maximum and 1.0e-40
    // is a subnormal. Both must come through the wider real unchanged.
    records[2].payload.numbers["huge"] = 3.0e38f;
    records[2].payload.numbers["tiny"] = 1.0e-40f;
    auto bytes = encodeSceneRecords(records);
    ASSERT_TRUE(bytes) << bytes.error();
    auto decoded = decodeSceneRecords(*bytes);
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_EQ(decoded->size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        expectSameRecord((*decoded)[i], records[i]);
}

// Each case damages one part of a good encoded record.
struct Damage {
    const char* what;
    // Edits the encoded record in place, so one function can erase a key, swap its value or reach
    // into the payload.
    std::function<void(PropertyList::Dictionary& record)> apply;
    // Only a fragment of the message is matched, enough to show that the error names the right
    // key, path or kind.
    const char* errorPart;
};

// Returns a reference into the given record, so edits change that record directly. The payload key
// must still be there and hold a dictionary; a case that erases or replaces it must not call this.
PropertyList::Dictionary& payloadOf(PropertyList::Dictionary& record)
{
    return *record.find("payload")->second.asDictionary();
}

TEST(SceneRecordDecoding, RefusesMissingKeysAndWrongKinds)
{
    // The first ten cases remove a required key and the rest put a wrong kind or malformed value
    // in place. Nested faults are expected to name their path: "colors.tint[1]" is the second
    // component of that colour. The id in braces is refused although QUuid itself can parse that
    // form.
    const std::vector<Damage> damages{
        {"no id", [](auto& r) { r.erase("id"); }, "\"id\" is missing"},
        {"no name", [](auto& r) { r.erase("name"); }, "\"name\" is missing"},
        {"no createdAt", [](auto& r) { r.erase("createdAt"); }, "\"createdAt\" is missing"},
        {"no updatedAt", [](auto& r) { r.erase("updatedAt"); }, "\"updatedAt\" is missing"},
        {"no payload", [](auto& r) { r.erase("payload"); }, "\"payload\" is missing"},
        {"payload without themeRawValue", [](auto& r) { payloadOf(r).erase("themeRawValue"); }, "themeRawValue"},
        {"payload without numbers", [](auto& r) { payloadOf(r).erase("numbers"); }, "numbers"},
        {"payload without bools", [](auto& r) { payloadOf(r).erase("bools"); }, "bools"},
        {"payload without strings", [](auto& r) { payloadOf(r).erase("strings"); }, "strings"},
        {"payload without colors", [](auto& r) { payloadOf(r).erase("colors"); }, "colors"},
        {"id not a UUID", [](auto& r) { r["id"] = PropertyList("{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"); },
         "not a UUID"},
        {"id a number", [](auto& r) { r["id"] = PropertyList(7); }, "expected a string"},
        {"name a number", [](auto& r) { r["name"] = PropertyList(7); }, "expected a string"},
        {"createdAt a real", [](auto& r) { r["createdAt"] = PropertyList(12.5); }, "expected a date"},
        {"updatedAt a string", [](auto& r) { r["updatedAt"] = PropertyList("2024-05-01"); }, "expected a date"},
        {"payload an array", [](auto& r) { r["payload"] = PropertyList(PropertyList::Array{}); },
         "expected a dictionary"},
        {"previewFileName data", [](auto& r) { r["previewFileName"] = PropertyList(PropertyList::Data{1}); },
         "expected a string"},
        {"a number that is text", [](auto& r) { (*payloadOf(r)["numbers"].asDictionary())["x"] = PropertyList("1"); },
         "numbers.x"},
        {"a Boolean that is an integer",
         [](auto& r) { (*payloadOf(r)["bools"].asDictionary())["x"] = PropertyList(1); }, "expected a Boolean"},
        {"a colour component that is text",
         [](auto& r) {
             (*payloadOf(r)["colors"].asDictionary())["tint"] =
                 PropertyList(PropertyList::Array{PropertyList(0.5), PropertyList("x")});
         },
         "colors.tint[1]"},
        {"a colour that is a number",
         [](auto& r) { (*payloadOf(r)["colors"].asDictionary())["tint"] = PropertyList(0.5); }, "expected an array"},
        {"themeRawValue a Boolean", [](auto& r) { payloadOf(r)["themeRawValue"] = PropertyList(true); },
         "expected a string"},
    };
    for (const auto& damage : damages) {
        // A fresh record for each case keeps the damages from adding up.
        PropertyList good = toPropertyList(sampleRecord());
        damage.apply(*good.asDictionary());
        auto record = sceneRecordFromPropertyList(good);
        // Has to be fatal, because the next line reads the error, which exists only after a failed
        // decode.
        ASSERT_FALSE(record) << damage.what;
        EXPECT_NE(record.error().find(damage.errorPart), std::string::npos) << damage.what << ": " << record.error();

        // The damaged record fails the list and the exchange file around it.
        PropertyList list(PropertyList::Array{toPropertyList(sampleRecord()), good});
        // The list goes through real bytes, so the damage also has to survive encoding and be
        // found again by the full decoder.
        auto listBytes = platform::encodeBinaryPropertyList(list);
        ASSERT_TRUE(listBytes);
        auto decodedList = decodeSceneRecords(*listBytes);
        ASSERT_FALSE(decodedList) << damage.what;
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // intact record is element 0 and the damaged one element 1, hence "[1]".
        EXPECT_EQ(decodedList.error().rfind("[1]", 0), 0u) << decodedList.error();

        // The version is valid here, so the refusal can only come from the scene.
        PropertyList file(PropertyList::Dictionary{{"version", PropertyList(1)}, {"scene", good}});
        EXPECT_FALSE(sceneExchangeFileFromPropertyList(file)) << damage.what;
    }
}

TEST(SceneRecordDecoding, IgnoresUnknownKeysAndAcceptsWhatTheKindsAllow)
{
    PropertyList encoded = toPropertyList(sampleRecord());
    // A reference into the encoded value: the changes below alter what is decoded afterwards.
    auto& record = *encoded.asDictionary();
    // Unknown keys are added at both levels, here in the record and below in the payload, so that
    // files with extra fields can still be read.
    record["rating"] = PropertyList(5);
    // Lower-case ids are accepted on reading even though upper case is written.
    record["id"] = PropertyList("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    payloadOf(record)["future"] = PropertyList(PropertyList::Dictionary{{"x", PropertyList(1)}});
    payloadOf(record)["themeRawValue"] = PropertyList("aurora-borealis");
    (*payloadOf(record)["numbers"].asDictionary())["whole"] = PropertyList(3);
    (*payloadOf(record)["numbers"].asDictionary())["beyondFloat"] = PropertyList(1.0e300);

    auto decoded = sceneRecordFromPropertyList(encoded);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(sceneIdText(decoded->id), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(decoded->payload.themeRawValue, "aurora-borealis");
    // An integer is accepted where a number is expected and converted to float.
    EXPECT_EQ(decoded->payload.numbers.at("whole"), 3.0f);
    // 1.0e300 is far above the largest float, about 3.4e38. It becomes infinity instead of failing
    // the record, so later code may meet infinite numbers.
    EXPECT_TRUE(std::isinf(decoded->payload.numbers.at("beyondFloat")));
    EXPECT_EQ(decoded->payload.numbers.count("future"), 0u);
}

TEST(SceneRecordDecoding, VersionIsAWholeNumber)
{
    // The value is compared only when decoding should succeed; the zeros in the refused cases are
    // fillers.
    struct Case {
        PropertyList version;
        bool decodes;
        std::int64_t value;
    };
    // A real is accepted if it has no fraction, so 1.0 reads as 1 while 1.5 is refused. A Boolean
    // is a kind of its own and does not pass as 1, and negative versions are left for the caller
    // to judge.
    const std::vector<Case> cases{
        {PropertyList(1), true, 1},    {PropertyList(-4), true, -4},  {PropertyList(1.0), true, 1},
        {PropertyList(1.5), false, 0}, {PropertyList("1"), false, 0}, {PropertyList(true), false, 0},
    };
    for (const auto& c : cases) {
        PropertyList file(PropertyList::Dictionary{{"version", c.version}, {"scene", toPropertyList(sampleRecord())}});
        auto decoded = sceneExchangeFileFromPropertyList(file);
        // Fatal, since the version is read next. The kind's name tells which case failed.
        ASSERT_EQ(decoded.ok(), c.decodes) << PropertyList::typeName(c.version.type());
        if (c.decodes) {
            EXPECT_EQ(decoded->version, c.value);
        }
    }
}

TEST(SceneRecordDecoding, RefusesWhatIsNotAListOfScenes)
{
    // From the outside in: no bytes at all, a bare file header with nothing after it, a valid
    // property list whose root is not an array, and an array whose element is not a record.
    const std::vector<std::vector<std::uint8_t>> inputs{
        {},
        {'b', 'p', 'l', 'i', 's', 't', '0', '0'},
        *platform::encodeBinaryPropertyList(PropertyList(PropertyList::Dictionary{})),
        *platform::encodeBinaryPropertyList(PropertyList(PropertyList::Array{PropertyList(1)})),
    };
    for (const auto& input : inputs)
        EXPECT_FALSE(decodeSceneRecords(input));
    // An empty array is a valid library without scenes, so callers can tell it apart from a file
    // that could not be read.
    auto empty = decodeSceneRecords(*platform::encodeBinaryPropertyList(PropertyList(PropertyList::Array{})));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

} // namespace
} // namespace halcyonite
