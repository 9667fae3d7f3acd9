// The three lists a scene carries as JSON text, checked against Python's json
// module as an outside reader and writer.

#include "settings/JsonCoding.h"
#include "settings/JsonReader.h"
#include "settings/PayloadListCoding.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <limits>
#include <string>
#include <vector>

namespace halcyonite {
namespace {

// Runs a Python script with `input` on standard input; returns its output.
std::string runPython(const char* script, const QString& input)
{
    // Runs the child process with blocking waits. The script goes in through -c, which leaves
    // standard input free for the data, and python3 has to be on the search path. The checks are
    // non-fatal because the function returns a value; after a failure the caller gets whatever
    // output there was.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    EXPECT_TRUE(python.waitForStarted());
    python.write(input.toUtf8());
    // json.load reads until end of file, so with the channel left open the script would keep
    // waiting for input until the 30-second limit below ran out.
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput().toStdString();
}

// For each element: its member names in order and the JSON kind of each.
const char* describeElements = R"(
import json, sys
items = json.load(sys.stdin)
def kind(v):
    return {bool: "bool", int: "number", float: "number", str: "string"}[type(v)]
print(json.dumps([[[k, kind(v)] for k, v in item.items()] for item in items]))
)";

using MemberKinds = std::vector<std::pair<std::string, std::string>>;

// Has Python parse listText and returns name and kind per member. A Python dict keeps insertion
// order, so the result follows the order in the text. For [{"id":"x","height":92}] the script
// prints [[["id", "string"], ["height", "number"]]]. Kinds are looked up by exact type, so a bool
// is not taken for a number, and a null ends the script with an error.
std::vector<MemberKinds> describe(const QString& listText)
{
    const std::string out = runPython(describeElements, listText);
    // Cuts the newline that print adds. If nothing else came back, find_last_not_of gives npos,
    // npos + 1 wraps to 0 and the reader receives empty text.
    auto value = JsonReader::read(out.substr(0, out.find_last_not_of('\n') + 1));
    EXPECT_TRUE(value.ok()) << out;
    std::vector<MemberKinds> result;
    // The check above does not stop the function, so it leaves here before dereferencing a value
    // that was not read.
    if (!value)
        return result;
    // The script prints three levels of arrays: elements, members, then pairs of name and kind.
    // The unchecked dereferences rely on exactly this shape.
    for (const JsonValue& item : *value->array()) {
        MemberKinds members;
        for (const JsonValue& pair : *item.array())
            members.emplace_back(*(*pair.array())[0].string(), *(*pair.array())[1].string());
        result.push_back(members);
    }
    return result;
}

MemberKinds numbersNamed(std::initializer_list<const char*> names)
{
    MemberKinds members;
    for (const char* n : names)
        members.emplace_back(n, "number");
    return members;
}

TEST(ListCoding, pythonReadsTheBandsWithEveryMemberInDeclarationOrder)
{
    const MemberKinds expected = {{"id", "string"},
                                  {"content", "string"},
                                  {"separatorSymbol", "string"},
                                  {"positionY", "number"},
                                  {"height", "number"},
                                  {"angle", "number"},
                                  {"scrollSpeed", "number"},
                                  {"scrollsLeft", "bool"},
                                  {"itemSpacing", "number"},
                                  {"fontSize", "number"},
                                  {"fontName", "string"},
                                  {"fontWeight", "number"},
                                  {"letterSpacing", "number"},
                                  {"bandColorR", "number"},
                                  {"bandColorG", "number"},
                                  {"bandColorB", "number"},
                                  {"bandOpacity", "number"},
                                  {"textColorR", "number"},
                                  {"textColorG", "number"},
                                  {"textColorB", "number"},
                                  {"textOpacity", "number"}};
    // The members are compared in order, so a renamed, added, dropped or moved member fails, as
    // does one of another kind.
    const auto elements = describe(encodeTickerBands(defaultTickerBands()));
    ASSERT_EQ(elements.size(), 3u);
    for (const auto& e : elements)
        EXPECT_EQ(e, expected);

    // The values Python reads are the band's own, symbols included.
    const std::string fields = runPython(R"(
import json, sys
b = json.load(sys.stdin)
print(json.dumps([[x["separatorSymbol"], x["fontWeight"], x["scrollSpeed"], x["scrollsLeft"], x["positionY"], len(x["id"])] for x in b], ensure_ascii=True))
)",
                                         encodeTickerBands(defaultTickerBands()));
    // ensure_ascii turns the symbols into escapes, so plain ASCII is compared. The 0.7 shows that
    // short decimals are written, not the widened float 0.699999988. An id of 36 characters is 32
    // hex digits and 4 hyphens, without braces.
    EXPECT_EQ(fields,
              "[[\"\\u2d58\", 850.0, 42.0, true, 0.7, 36], [\"\\u22b9\", 760.0, 58.0, true, 0.42, 36], "
              "[\"\\u2609\", 700.0, -34.0, false, 0.88, 36]]\n");
}

TEST(ListCoding, pythonReadsHelixAndGardenInstances)
{
    EXPECT_EQ(describe(encodeHelixInstances({HelixInstance{}})),
              std::vector<MemberKinds>{numbersNamed({"positionX", "positionY", "radius", "pitch", "strandThickness",
                                                     "twistSpeed", "phaseOffset", "rotation", "depthShading", "wobble",
                                                     "strandColorR", "strandColorG", "strandColorB"})});
    const MemberKinds garden = {{"positionX", "number"},       {"positionY", "number"},     {"scale", "number"},
                                {"leafGrowthScale", "number"}, {"plantRawValue", "string"}, {"vaseColorR", "number"},
                                {"vaseColorG", "number"},      {"vaseColorB", "number"}};
    EXPECT_EQ(describe(encodeGardenInstances(defaultGardenInstances())), std::vector<MemberKinds>{garden});
    // An empty list is written as one default element.
    EXPECT_EQ(describe(encodeGardenInstances({})), std::vector<MemberKinds>{garden});
}

TEST(ListCoding, readsWhatPythonWrites)
{
    // Members in another order, integers for floats, an unknown member, and no
    // direction: a band as another writer may store it.
    const std::string text = runPython(R"(
import json
print(json.dumps([{"fontName": "Georgia", "scrollSpeed": -5, "extra": [1, 2], "id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"},
                  {"content": "\u00e9t\u00e9 \u2728", "height": 10}]))
)",
                                       QString());
    const auto bands = decodeTickerBands(QString::fromStdString(text));
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].fontName, QStringLiteral("Georgia"));
    EXPECT_EQ(bands[0].scrollSpeed, -5.0f);
    // scrollsLeft is absent and follows from the speed: -5 is below zero and gives false.
    EXPECT_FALSE(bands[0].scrollsLeft);
    EXPECT_EQ(bands[0].id, QUuid::fromString(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")));
    EXPECT_EQ(bands[1].content, QString::fromUtf8("\u00e9t\u00e9 \u2728"));
    EXPECT_EQ(bands[1].height, 10.0f);
    EXPECT_EQ(bands[1].fontWeight, 850.0f);
    // The second element has no id and must not end up sharing the first one's.
    EXPECT_NE(bands[1].id, bands[0].id);
}

TEST(ListCoding, bandsTakeTheFirstBandsDefaultsForMissingMembers)
{
    struct Case {
        const char* text;
        float speed;
        bool left;
    };
    // Without a stored direction the sign of the speed decides: -10 gives false, while 0 still
    // gives true. A stored direction wins over the sign, so -1 keeps true in the last case.
    for (const Case c : {Case{R"([{"scrollSpeed": -10}])", -10.0f, false}, Case{"[{}]", 42.0f, true},
                         Case{R"([{"scrollSpeed": 0}])", 0.0f, true},
                         Case{R"([{"scrollSpeed": -1, "scrollsLeft": true}])", -1.0f, true}}) {
        const auto bands = decodeTickerBands(QString::fromUtf8(c.text));
        ASSERT_EQ(bands.size(), 1u) << c.text;
        EXPECT_EQ(bands[0].scrollSpeed, c.speed) << c.text;
        EXPECT_EQ(bands[0].scrollsLeft, c.left) << c.text;
        EXPECT_EQ(bands[0].fontName, QStringLiteral("Avenir Next")) << c.text;
        EXPECT_EQ(bands[0].separatorSymbol, QStringLiteral("\u2D58")) << c.text;
    }
}

// An element {} on its own decodes to a band, as the test above shows, yet [{}, 3] loses it too.
// 1e60 is valid JSON but exceeds the largest float, about 3.4e38.
TEST(ListCoding, anyUnreadableElementGivesTheDefaultList)
{
    const char* unreadable[] = {
        "",                          // empty
        "[]",                        // no element
        "{}",                        // not an array
        "[{\"height\": \"92\"}]",    // wrong kind
        "[{\"id\": \"not-an-id\"}]", // not an identifier
        "[{\"id\": 7}]",             // wrong kind
        "[{}, 3]",                   // one bad element spoils the list
        "[{\"scrollSpeed\": 1e60}]", // beyond the float range
        "[{}] trailing",             // not JSON
    };
    for (const char* text : unreadable) {
        const auto bands = decodeTickerBands(QString::fromUtf8(text));
        ASSERT_EQ(bands.size(), 3u) << text;
        // The second default band uses Georgia, while a band filled from the first one's defaults
        // has Avenir Next. This tells the default list from three filled-in bands.
        EXPECT_EQ(bands[1].fontName, QStringLiteral("Georgia")) << text;
    }
    EXPECT_EQ(decodeTickerBands(std::nullopt).size(), 3u);
    EXPECT_EQ(decodeGardenInstances(QStringLiteral("[{\"scale\": true}]")), defaultGardenInstances());
}

// Unlike a band, a helix element is not filled in. The fallback list also has one element, so its
// size proves nothing; wobble does, being 0.5 when read and 0.03 after the fallback.
TEST(ListCoding, helixInstancesNeedEveryMember)
{
    HelixInstance custom;
    custom.wobble = 0.5f;
    const QString full = encodeHelixInstances({custom});
    ASSERT_EQ(decodeHelixInstances(full).size(), 1u);
    EXPECT_EQ(decodeHelixInstances(full)[0].wobble, 0.5f);

    QString lacking = full;
    lacking.replace(QStringLiteral(",\"wobble\":0.5"), QString());
    // The replacement depends on the writer's compact spelling. If that changed, nothing would be
    // removed, and this stops the test before it judges the full text.
    ASSERT_FALSE(lacking.contains(QStringLiteral("wobble")));
    const auto fallback = decodeHelixInstances(lacking);
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0].wobble, 0.03f);
}

// Absent members are filled in here, so a single stored member is enough for a plant.
TEST(ListCoding, gardenInstancesKeepTheirOwnDefaults)
{
    const auto plants = decodeGardenInstances(QStringLiteral("[{\"plantRawValue\": \"tofu\"}]"));
    ASSERT_EQ(plants.size(), 1u);
    EXPECT_EQ(plants[0].plant(), GardenPlantStyle::tofu);
    EXPECT_EQ(plants[0].positionX, 0.0f);
    EXPECT_EQ(plants[0].scale, 0.9f);
    EXPECT_EQ(plants[0].leafGrowthScale, 0.7f);
    // The pot keeps the corgi colour; it does not follow the plant.
    EXPECT_EQ(plants[0].vaseColorR, 248.0f / 255.0f);
    EXPECT_EQ(plants[0].vaseColorB, 159.0f / 255.0f);

    // A plant this build does not know is kept as text and drawn as corgi.
    const auto unknown = decodeGardenInstances(QStringLiteral("[{\"plantRawValue\": \"fern\"}]"));
    EXPECT_EQ(unknown[0].plantRawValue, QStringLiteral("fern"));
    EXPECT_EQ(unknown[0].plant(), GardenPlantStyle::corgi);
}

TEST(ListCoding, wateringCanNeedsEveryMember)
{
    GardenWateringCan can;
    // Set away from the default of false, so the round trip shows that the member is carried.
    can.isVisible = true;
    auto decoded = decodeJson<GardenWateringCan>(toJson(can));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, can);
    JsonObject partial = *toJson(can).object();
    JsonObject withoutScale;
    // Copies the other members unchanged, so the refusal below is due to the absent scale alone.
    for (const auto& member : partial)
        if (member.key != "scale")
            withoutScale.set(member.key, member.value);
    EXPECT_FALSE(decodeJson<GardenWateringCan>(JsonValue(withoutScale)).ok());
}

TEST(ListCoding, aListThatCannotBeWrittenIsTheEmptyText)
{
    HelixInstance broken;
    // JSON has no spelling for NaN, so one such member makes the whole list come out as empty
    // text.
    broken.radius = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(encodeHelixInstances({broken}), QString());
}

TEST(ListCoding, vectorFromComponentsNeedsThreeEntries)
{
    EXPECT_FALSE(vectorFromComponents(std::vector<float>{0.2f, 0.4f}).has_value());
    // A fourth entry is accepted and dropped: 0.5 does not reach the RGBColor.
    EXPECT_EQ(vectorFromComponents(std::vector<float>{0.2f, 0.4f, 0.6f, 0.5f}), (RGBColor{0.2f, 0.4f, 0.6f}));
}

} // namespace
} // namespace halcyonite
