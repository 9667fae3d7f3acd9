// The scene payload's JSON: the runtime payload in the user defaults is this
// text, so its member order, number forms and strictness are checked with
// Python's json module as the outside reader and writer.

#include "settings/Json.h"
#include "settings/ScenePayload.h"

#include "settings/PythonJsonPeer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace halcyonite {
namespace {

using testing::describeAllWithPython;
using testing::jsonFromPython;

// Pins the JSON text form of a ScenePayload in both directions. One sample payload with awkward
// numbers and strings is encoded and compared with an exact text, read by Python, and decoded
// again. Further tests refuse non-finite floats, decode text written by Python and go through a
// table of bad inputs. Numbers are compared by bit pattern where plain equality would hide a
// difference, and this helper writes those bits in the form that the Python description uses.
std::string bitsHex(float f)
{
    const auto bits = std::bit_cast<std::uint32_t>(f);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int byte = 0; byte < 4; ++byte) { // little-endian, as Python's "<f"
        // For 1.0f the bits are 0x3f800000, so the bytes 00, 00, 80, 3f give "0000803f"; the high
        // half of each byte is written first.
        const auto b = (bits >> (8 * byte)) & 0xFF;
        out += hex[b >> 4];
        out += hex[b & 0xF];
    }
    return out;
}

ScenePayload samplePayload()
{
    ScenePayload p;
    p.themeRawValue = "liquidGlass";
    // The values cover both ends of the float range, a fraction that binary cannot hold exactly, a
    // whole number and the sign of zero. They are listed out of key order, while the encoded text
    // has them sorted.
    p.numbers = {{"masterIntensity", 0.1f},  {"tiny", 1e-7f},
                 {"largest", 3.4028235e38f}, {"whole", 2.0f},
                 {"negativeZero", -0.0f},    {"subnormal", std::numeric_limits<float>::denorm_min()}};
    p.bools = {{"autoPilotEnabled", true}, {"liquidGlassShowImage", false}};
    // A hexadecimal escape takes in as many hex digits as follow it, so the space after \x01 must
    // stay: c, a and f are hex digits too and would become part of the escape.
    p.strings = {{"liquidGlassLensShape", "roundedSquare"},
                 {"tickerBandsJSON", "[{\"text\":\"Hello \\\"world\\\"\"}]"},
                 {"label", "line1\nline2\t\x01 caf\xC3\xA9 \xF0\x9F\x8C\xB5 \xE2\x8C\x98"}};
    p.colors = {{"tint", {0.2f, 0.4f, 0.6f}}, {"filament", {0.25f, 0.5f, 1.0f, 0.5f}}, {"empty", {}}};
    return p;
}

void expectSameBits(const ScenePayload::Map<float>& a, const ScenePayload::Map<float>& b)
{
    // Equal sizes, together with each key of `a` being found in `b`, mean that the key sets are
    // the same. A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [key, value] : a) {
        ASSERT_TRUE(b.contains(key)) << key;
        // Comparing bits tells -0.0 from 0.0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b.find(key)->second), std::bit_cast<std::uint32_t>(value)) << key;
    }
}

TEST(ScenePayload, EncodesMembersInOrderWithShortestFloats)
{
    const auto text = encodeScenePayload(samplePayload());
    ASSERT_TRUE(text.ok()) << text.error().describe();
    // Keys are sorted inside each member. Each float has short digits that read back to it and
    // still looks like a real number: 0.1 rather than 0.10000000149, and 2.0 rather than 2. The
    // UTF-8 bytes sit in ordinary literals between the raw ones, because a raw string does not
    // process \x escapes.
    EXPECT_EQ(
        *text,
        R"({"themeRawValue":"liquidGlass",)"
        R"("numbers":{"largest":3.4028235e+38,"masterIntensity":0.1,"negativeZero":-0.0,"subnormal":1e-45,"tiny":1e-07,"whole":2.0},)"
        R"("bools":{"autoPilotEnabled":true,"liquidGlassShowImage":false},)"
        R"("strings":{"label":"line1\nline2\t\u0001 caf)"
        "\xC3\xA9 \xF0\x9F\x8C\xB5 \xE2\x8C\x98"
        R"(","liquidGlassLensShape":"roundedSquare","tickerBandsJSON":"[{\"text\":\"Hello \\\"world\\\"\"}]"},)"
        R"("colors":{"empty":[],"filament":[0.25,0.5,1.0,0.5],"tint":[0.2,0.4,0.6]}})");
}

TEST(ScenePayload, PythonReadsWhatWeWrite)
{
    ScenePayload empty;
    const auto sample = encodeScenePayload(samplePayload());
    const auto bare = encodeScenePayload(empty);
    ASSERT_TRUE(sample.ok() && bare.ok());
    // Empty maps are still written, since the decoder treats a missing member as an error.
    EXPECT_EQ(*bare, R"({"themeRawValue":"","numbers":{},"bools":{},"strings":{},"colors":{}})");

    const auto described = describeAllWithPython({*sample, *bare});
    const std::string expected = R"({"themeRawValue":s"liquidGlass",)"
                                 R"("numbers":{"largest":f3.4028235e+38/)"
        + bitsHex(3.4028235e38f) + R"(,"masterIntensity":f0.1/)" + bitsHex(0.1f) + R"(,"negativeZero":f-0.0/)"
        + bitsHex(-0.0f) + R"(,"subnormal":f1e-45/)" + bitsHex(std::numeric_limits<float>::denorm_min())
        + R"(,"tiny":f1e-07/)" + bitsHex(1e-7f) + R"(,"whole":f2.0/)" + bitsHex(2.0f) + "},"
        + R"("bools":{"autoPilotEnabled":true,"liquidGlassShowImage":false},)"
          R"("strings":{"label":s"line1\nline2\t\u0001 caf\u00e9 \ud83c\udf35 \u2318",)"
          R"("liquidGlassLensShape":s"roundedSquare","tickerBandsJSON":s"[{\"text\":\"Hello \\\"world\\\"\"}]"},)"
          R"("colors":{"empty":[],"filament":[f0.25/)"
        + bitsHex(0.25f) + ",f0.5/" + bitsHex(0.5f) + ",f1.0/" + bitsHex(1.0f) + ",f0.5/" + bitsHex(0.5f)
        + R"(],"tint":[f0.2/)" + bitsHex(0.2f) + ",f0.4/" + bitsHex(0.4f) + ",f0.6/" + bitsHex(0.6f) + "]}}";
    EXPECT_EQ(described[0], expected);
    EXPECT_EQ(described[1], R"({"themeRawValue":s"","numbers":{},"bools":{},"strings":{},"colors":{}})");
}

TEST(ScenePayload, RoundTripKeepsEveryValue)
{
    const auto original = samplePayload();
    const auto back = decodeScenePayload(*encodeScenePayload(original));
    ASSERT_TRUE(back.ok()) << back.error().describe();
    EXPECT_EQ(back->themeRawValue, original.themeRawValue);
    expectSameBits(back->numbers, original.numbers);
    EXPECT_EQ(back->bools, original.bools);
    EXPECT_EQ(back->strings, original.strings);
    EXPECT_EQ(back->colors, original.colors);
}

TEST(ScenePayload, NonFiniteNumbersAreRefused)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (const float value : bad) {
        // A fresh sample for each half leaves exactly one bad value in the payload, so the
        // reported path can only point at that one. Component positions count from zero: the
        // second of three is tint[1].
        auto inNumbers = samplePayload();
        inNumbers.numbers["lineBrightness"] = value;
        const auto numbers = encodeScenePayload(inNumbers);
        ASSERT_FALSE(numbers.ok());
        EXPECT_EQ(numbers.error().path, "numbers.lineBrightness");

        auto inColors = samplePayload();
        inColors.colors["tint"] = {1.0f, value, 0.0f};
        const auto colors = encodeScenePayload(inColors);
        ASSERT_FALSE(colors.ok());
        EXPECT_EQ(colors.error().path, "colors.tint[1]");
    }
}

// JSON as another writer produces it: Python's separators, integers where
// floats are meant, members in another order, an unknown member, and a
// theme name no theme has (carried through unchanged).
TEST(ScenePayload, DecodesTextWrittenByPython)
{
    // Inside the raw string, \U0001F331 reaches Python as an escape. By default json.dumps writes
    // that character as two surrogate escapes, which the decoder must join into one character of
    // four UTF-8 bytes.
    const auto text = jsonFromPython(R"(json.dumps({
        "colors": {"tint": [1, 0.5, 0.25]},
        "strings": {"glyphShape": "star", "emoji": "\U0001F331"},
        "bools": {"autoPilotEnabled": False},
        "numbers": {"speed": 2, "scale": 0.9, "big": 3.4028234663852886e38},
        "themeRawValue": "notATheme",
        "futureMember": {"anything": [None]}}, indent=1))");
    const auto payload = decodeScenePayload(text);
    ASSERT_TRUE(payload.ok()) << text << "\n" << payload.error().describe();
    EXPECT_EQ(payload->themeRawValue, "notATheme");
    EXPECT_EQ(payload->numbers.at("speed"), 2.0f);
    EXPECT_EQ(payload->numbers.at("scale"), 0.9f);
    // The text is the largest float written with a double's digits; it must arrive as that float
    // and not count as out of range.
    EXPECT_EQ(payload->numbers.at("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(payload->bools.at("autoPilotEnabled"), false);
    EXPECT_EQ(payload->strings.at("emoji"), "\xF0\x9F\x8C\xB1");
    EXPECT_EQ(payload->colors.at("tint"), (std::vector<float>{1.0f, 0.5f, 0.25f}));
}

TEST(ScenePayload, DecodeFailures)
{
    // The members without their braces, so that rows below can wrap them wrongly. Checking first
    // that the properly braced form decodes shows that the wrapping causes those failures.
    const std::string good = R"("themeRawValue":"net","numbers":{},"bools":{},"strings":{},"colors":{})";
    ASSERT_TRUE(decodeScenePayload("{" + good + "}").ok());
    struct Row {
        std::string json;
        const char* error; // describe(), or null for malformed text
    };
    // The rows with a message are valid JSON of the wrong shape: a missing member, a wrong type,
    // or 1e39, which exceeds the float maximum of about 3.4e38. An integer passes for a number but
    // not for a Boolean. The rows with nullptr are refused as text, among them a trailing comma,
    // NaN and a repeated key.
    const Row table[] = {
        {R"({"numbers":{},"bools":{},"strings":{},"colors":{}})", "missing member \"themeRawValue\""},
        {R"({"themeRawValue":"net","bools":{},"strings":{},"colors":{}})", "missing member \"numbers\""},
        {R"({"themeRawValue":"net","numbers":{},"strings":{},"colors":{}})", "missing member \"bools\""},
        {R"({"themeRawValue":"net","numbers":{},"bools":{},"colors":{}})", "missing member \"strings\""},
        {R"({"themeRawValue":"net","numbers":{},"bools":{},"strings":{}})", "missing member \"colors\""},
        {R"({"themeRawValue":null,"numbers":{},"bools":{},"strings":{},"colors":{}})",
         "themeRawValue: expected a string, found null"},
        {R"({"themeRawValue":7,"numbers":{},"bools":{},"strings":{},"colors":{}})",
         "themeRawValue: expected a string, found an integer"},
        {R"({"themeRawValue":"net","numbers":[],"bools":{},"strings":{},"colors":{}})",
         "numbers: expected an object, found an array"},
        {R"({"themeRawValue":"net","numbers":{"speed":"1"},"bools":{},"strings":{},"colors":{}})",
         "numbers.speed: expected a number, found a string"},
        {R"({"themeRawValue":"net","numbers":{"speed":1e39},"bools":{},"strings":{},"colors":{}})",
         "numbers.speed: number is beyond the range of a 32-bit float"},
        {R"({"themeRawValue":"net","numbers":{},"bools":{"on":1},"strings":{},"colors":{}})",
         "bools.on: expected a Boolean, found an integer"},
        {R"({"themeRawValue":"net","numbers":{},"bools":{},"strings":{"shape":true},"colors":{}})",
         "strings.shape: expected a string, found a Boolean"},
        {R"({"themeRawValue":"net","numbers":{},"bools":{},"strings":{},"colors":{"tint":0.5}})",
         "colors.tint: expected an array, found a real number"},
        {R"({"themeRawValue":"net","numbers":{},"bools":{},"strings":{},"colors":{"tint":[1,null,0]}})",
         "colors.tint[1]: expected a number, found null"},
        {R"({"themeRawValue":"net","numbers":{},"bools":{},"strings":{},"colors":null})",
         "colors: expected an object, found null"},
        {"[" + good + "]", nullptr},
        {"{" + good + "} {}", nullptr},
        {"{" + good + ",}", nullptr},
        {"{" + good, nullptr},
        {R"({"themeRawValue":"net","numbers":{"a":NaN},"bools":{},"strings":{},"colors":{}})", nullptr},
        {R"({"themeRawValue":"net","numbers":{"a":1,"a":2},"bools":{},"strings":{},"colors":{}})", nullptr},
        {"", nullptr},
    };
    for (const auto& row : table) {
        const auto result = decodeScenePayload(row.json);
        ASSERT_FALSE(result.ok()) << row.json;
        // For malformed text only the refusal is checked, not the wording.
        if (row.error) {
            EXPECT_EQ(result.error().describe(), row.error) << row.json;
        }
    }
    // Well-formed JSON, but the top level has to be an object.
    EXPECT_FALSE(decodeScenePayload("[]").ok());
}

} // namespace
} // namespace halcyonite
