// The strict JSON codec, checked against Python's json module as the outside
// reader and writer.

#include "settings/Json.h"
#include "settings/ThemeOptions.h"

#include "settings/PythonJsonPeer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace halcyonite {
namespace {

using testing::describeAllWithPython;
using testing::describeWithPython;
using testing::jsonFromPython;

// Gives the exact bit pattern, lowest byte first, so two floats that print alike can still be told
// apart. For example, 1.0f is 0x3F800000 and becomes "0000803f".
std::string floatBitsHex(float f)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &f, 4); // little-endian host, as Python's "<f"
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // The high half of each byte comes first, so 0x3f is written as "3f" although the bytes
        // themselves run from lowest to highest.
        out += hex[b >> 4];
        out += hex[b & 0xF];
    }
    return out;
}

// A failed write is reported here and yields empty text, so the calling test can go on. error() is
// read only when there is one.
std::string write(const JsonValue& v)
{
    auto text = JsonWriter::write(v);
    EXPECT_TRUE(text.ok()) << (text.ok() ? "" : text.error().describe());
    return text.ok() ? *text : std::string();
}

// A failed read is reported and replaced by a default value. Callers that look inside the result
// check its kind first where a wrong kind would be dereferenced.
JsonValue read(std::string_view text)
{
    auto v = JsonReader::read(text);
    EXPECT_TRUE(v.ok()) << text << " -> " << (v.ok() ? "" : v.error().describe());
    return v.ok() ? *v : JsonValue();
}

// The C++ type decides the form. A float gets the shortest digits that identify it as a float, so
// 0.1f is "0.1" and not the longer expansion of its double value.
TEST(JsonWriter, NumberForms)
{
    struct Row {
        JsonValue value;
        const char* text;
    };
    // Reals keep a point or an exponent even when whole, as in "1.0", so they read back as reals,
    // while integers have neither. The sign of negative zero survives, and the unsigned 0x1A0000
    // comes out in decimal as 1703936.
    const Row table[] = {
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {1.0f, "1.0"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216.0"},
        {0.9f, "0.9"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e300, "1e+300"},
        {35, "35"},
        {std::uint64_t(0x1A0000), "1703936"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {true, "true"},
        {nullptr, "null"},
    };
    for (const auto& row : table)
        EXPECT_EQ(write(row.value), row.text);
}

TEST(JsonWriter, StringEscaping)
{
    EXPECT_EQ(write(std::string("say \"hi\"\\")), R"("say \"hi\"\\")");
    EXPECT_EQ(write(std::string("a\nb\tc\r\b\f")), R"("a\nb\tc\r\b\f")");
    // Only characters below 0x20 need the numeric escape, so 0x7f passes through unchanged.
    EXPECT_EQ(write(std::string("\x01\x1f\x7f", 3)), "\"\\u0001\\u001f\x7f\"");
    // The explicit length of 5 keeps the NUL and the x after it; without it the string would end
    // at "nul".
    EXPECT_EQ(write(std::string("nul\0x", 5)), R"("nul\u0000x")");
    // Characters outside ASCII are written as they are in UTF-8, not as escapes.
    EXPECT_EQ(write(std::string("caf\xC3\xA9 \xF0\x9F\x8C\xB1 \xE2\x8C\x98")),
              "\"caf\xC3\xA9 \xF0\x9F\x8C\xB1 \xE2\x8C\x98\"");
    EXPECT_EQ(write(std::string("</script>")), R"("</script>")");
}

TEST(JsonWriter, ObjectsKeepInsertionOrder)
{
    JsonObject o;
    // Setting "alpha" again replaces its value but keeps its place, so it stays second and ends up
    // as 3.
    o.set("zeta", 1).set("alpha", 2).set("mid", JsonArray{0.5f, 2.0f}).set("alpha", 3);
    EXPECT_EQ(write(o), R"({"zeta":1,"alpha":3,"mid":[0.5,2.0]})");
    EXPECT_EQ(write(JsonObject{}), "{}");
    EXPECT_EQ(write(JsonArray{}), "[]");
}

// A non-finite number is refused, never written as null, and the error names
// where it sits.
TEST(JsonWriter, RefusesNonFiniteNumbers)
{
    const JsonValue bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (const auto& value : bad) {
        // The bad number sits two objects deep, so the path must be put together from both member
        // names, while the valid "ok" before it must not be blamed.
        JsonObject numbers;
        numbers.set("ok", 1.0f).set("speed", value);
        JsonObject payload;
        payload.set("numbers", numbers);
        const auto text = JsonWriter::write(payload);
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error().path, "numbers.speed");
        EXPECT_NE(text.error().describe().find("numbers.speed: "), std::string::npos);
    }
    // Array positions in the path count from zero, so the second element is tint[1].
    const auto inArray = JsonWriter::write(JsonObject().set("tint", JsonArray{1.0f, NAN}));
    ASSERT_FALSE(inArray.ok());
    EXPECT_EQ(inArray.error().path, "tint[1]");
    // The number formatter itself refuses infinity, independently of any surrounding value.
    EXPECT_FALSE(JsonWriter::formatReal(std::numeric_limits<float>::infinity()));
}

TEST(JsonWriter, RefusesInvalidUtf8)
{
    // In order: a cut-off sequence, an overlong form, an encoded surrogate, a code point above
    // U+10FFFF, and a byte that UTF-8 never uses.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_FALSE(JsonWriter::write(JsonValue(std::string(bad))).ok()) << bad;
        // Member names go through the same check as string values.
        EXPECT_FALSE(JsonWriter::write(JsonObject().set(bad, 1)).ok()) << bad;
    }
}

// Python reads what we write and sees the same kinds, values and order.
TEST(JsonWriter, PythonReadsOurText)
{
    // The expected text starts with the kind Python saw: i for an integer, f for a real, s for a
    // string. A real is followed by its bytes as a float, so lost precision would show even where
    // the digits look right.
    struct Row {
        JsonValue value;
        std::string expected;
    };
    const float big = 3.4028235e38f;
    const Row table[] = {
        {0.1f, "f0.1/" + floatBitsHex(0.1f)},
        {1e-7f, "f1e-07/" + floatBitsHex(1e-7f)},
        {big, "f3.4028235e+38/" + floatBitsHex(big)},
        {0.9f, "f0.9/" + floatBitsHex(0.9f)},
        {1.0f, "f1.0/" + floatBitsHex(1.0f)},
        {1703936, "i1703936"},
        {std::numeric_limits<std::uint64_t>::max(), "i18446744073709551615"},
        {std::string("q\"b\\c\n\x01"), R"(s"q\"b\\c\n\u0001")"},
        {std::string("caf\xC3\xA9 \xF0\x9F\x8C\xB1"), R"(s"caf\u00e9 \ud83c\udf31")"},
        {JsonObject().set("b", true).set("a", JsonArray{nullptr, false}).set("c", JsonObject()),
         R"({"b":true,"a":[null,false],"c":{}})"},
    };
    std::vector<std::string> texts;
    for (const auto& row : table)
        texts.push_back(write(row.value));
    // All texts go to Python in one call, and the answers come back in the same order, so index i
    // matches row i.
    const auto described = describeAllWithPython(texts);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(described[i], table[i].expected) << texts[i];
}

TEST(JsonReader, ReadsKindsAndValues)
{
    // The spelling decides the kind, not the value: "1.0" and "1e2" are reals although both are
    // whole numbers.
    EXPECT_TRUE(read("1").isInteger());
    EXPECT_TRUE(read("-0").isInteger());
    EXPECT_TRUE(read("1.0").isReal());
    EXPECT_TRUE(read("1e2").isReal());
    EXPECT_EQ(read("-9223372036854775808").toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read("18446744073709551615").toUInt64(), std::numeric_limits<std::uint64_t>::max());
    // Beyond 64 bits: kept as a real, not wrapped.
    const auto huge = read("18446744073709551616");
    EXPECT_TRUE(huge.isReal());
    EXPECT_EQ(huge.toUInt64(), std::nullopt);
    // A number too small for a double becomes zero. One that is too large, such as 1e400, is
    // refused as malformed in the next test.
    EXPECT_EQ(read("1e-400").toDouble(), 0.0);
    EXPECT_EQ(read("0.1").toFloat(), 0.1f);
    EXPECT_EQ(read("3.4028235e38").toFloat(), 3.4028235e38f);
    // 1e39 fits a double, so reading succeeds, but it exceeds the largest float and the conversion
    // gives no value instead of infinity.
    EXPECT_EQ(read("1e39").toFloat(), std::nullopt);
    EXPECT_EQ(read("1e-50").toFloat(), 0.0f);
    EXPECT_EQ(read(" \t\r\n[ 1 , \"x\" ] \n"), (JsonValue(JsonArray{1, "x"})));

    // The raw literal hands the backslashes to the reader untouched, so the reader does the
    // unescaping and not the C++ compiler.
    const auto strings = read(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u2318", "\ud83c\udf31", "\u0000"])");
    ASSERT_TRUE(strings.isArray());
    EXPECT_EQ(*(*strings.array())[0].string(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(*(*strings.array())[1].string(), "\xC3\xA9\xE2\x8C\x98");
    // The two surrogate escapes must be joined into one code point of four UTF-8 bytes, not turned
    // into two characters.
    EXPECT_EQ(*(*strings.array())[2].string(), "\xF0\x9F\x8C\xB1");
    EXPECT_EQ(*(*strings.array())[3].string(), std::string(1, '\0'));

    const auto object = read(R"({"b":1,"a":2})");
    ASSERT_TRUE(object.isObject());
    // Members come back in the order of the text, b before a, and are not sorted.
    std::vector<std::string> keys;
    for (const auto& m : *object.object())
        keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
}

TEST(JsonReader, RejectsMalformedText)
{
    // Besides broken syntax this covers things other parsers let through: a byte order mark,
    // trailing commas, comments, NaN, leading zeros, raw control characters in strings, unpaired
    // surrogates and repeated member names.
    const char* bad[] = {
        "",
        "   ",
        "\xEF\xBB\xBF{}",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{a:1}",
        "{'a':1}",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\":1}x",
        "{} {}",
        "[1]]",
        "nul",
        "True",
        "NaN",
        "Infinity",
        "-Infinity",
        "01",
        "-",
        "+1",
        ".5",
        "5.",
        "1e",
        "1e+",
        "0x10",
        "1e400",
        "-1e400",
        "\"abc",
        "\"a\tb\"",
        "\"a\nb\"",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\ud83c\"",
        "\"\\udf31\"",
        "\"\\ud83c\\u0041\"",
        "\"\xC3\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "{\"a\":1,\"a\":2}",
        "[1] // note",
        "/* c */ 1",
        "1 2",
    };
    for (const char* text : bad)
        EXPECT_FALSE(JsonReader::read(text).ok()) << "accepted: " << text;
    // The fourth character is a NUL after the closing quote. It counts as text following the value
    // and must not be taken for the end of the input.
    EXPECT_FALSE(JsonReader::read(std::string_view("\"a\"\0", 4)).ok());
}

TEST(JsonReader, ErrorsSayWhere)
{
    const auto result = JsonReader::read("{\n  \"a\": 1,\n  \"b\": tru\n}");
    ASSERT_FALSE(result.ok());
    // Lines and columns count from one. In the third line two spaces, "b", the colon and a space
    // fill columns 1 to 7, so the position is the start of the bad word and not the place where it
    // breaks off.
    EXPECT_EQ(result.error().message, "line 3, column 8: expected a JSON value");
    const auto dup = JsonReader::read(R"({"a":1,"a":2})");
    ASSERT_FALSE(dup.ok());
    EXPECT_NE(dup.error().message.find("duplicate member name \"a\""), std::string::npos);
}

TEST(JsonReader, NestingIsLimited)
{
    // Builds depth opening brackets and as many closing ones; nested(3) is "[[[]]]".
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit is inclusive: 128 levels pass and 129 do not.
    EXPECT_TRUE(JsonReader::read(nested(128)).ok());
    EXPECT_FALSE(JsonReader::read(nested(129)).ok());
    // Far past the limit: refused without exhausting the stack.
    const auto deep = JsonReader::read(std::string(1'000'000, '['));
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error().message.find("nesting deeper than 128"), std::string::npos);
    EXPECT_TRUE(JsonReader::read(nested(3), JsonReader::Options{3}).ok());
    // Objects count towards the depth just as arrays do. The empty innermost object is the fourth
    // level, one more than the three allowed.
    EXPECT_FALSE(JsonReader::read("{\"a\":{\"b\":{\"c\":{}}}}", JsonReader::Options{3}).ok());
}

// Python writes, we read: ASCII escapes (surrogate pairs), raw UTF-8, floats
// in Python's own shortest form, and its separators with spaces.
TEST(JsonReader, ReadsTextWrittenByPython)
{
    // In the raw literal the escapes reach Python as written. Python decodes them and writes its
    // own, including a surrogate pair for the character above U+FFFF.
    const auto ascii = jsonFromPython(
        R"(json.dumps({"t": "caf\u00e9 \U0001F331 \"q\" \x01", "f": 0.1, "n": [1, -2.5e-8, 3.4028234663852886e38]}))");
    const auto v = read(ascii);
    ASSERT_TRUE(v.isObject()) << ascii;
    EXPECT_EQ(*v.find("t")->string(), "caf\xC3\xA9 \xF0\x9F\x8C\xB1 \"q\" \x01");
    EXPECT_EQ(v.find("f")->toFloat(), 0.1f);
    const auto& n = *v.find("n")->array();
    EXPECT_TRUE(n[0].isInteger());
    EXPECT_EQ(n[1].toFloat(), -2.5e-8f);
    // Python writes the double value of the largest float with many digits, and it must narrow to
    // exactly that float without counting as an overflow.
    EXPECT_EQ(n[2].toFloat(), std::numeric_limits<float>::max());

    // These options produce the other style, with raw UTF-8 and line breaks between members.
    const auto raw = jsonFromPython(R"(json.dumps({"t": "\u2318 + \u21e7"}, ensure_ascii=False, indent=2))");
    EXPECT_EQ(*read(raw).find("t")->string(), "\xE2\x8C\x98 + \xE2\x87\xA7");
}

// fromJson() returns the error, if there is one, so EXPECT_FALSE means that the decode succeeded
// and EXPECT_TRUE that it was refused.
TEST(JsonCoding, TypedFields)
{
    float f = 0;
    EXPECT_FALSE(fromJson(read("0.1"), f));
    EXPECT_EQ(f, 0.1f);
    // An integer is accepted for a float field, although a quoted number is not.
    EXPECT_FALSE(fromJson(read("2"), f));
    EXPECT_EQ(f, 2.0f);
    EXPECT_TRUE(fromJson(read("1e39"), f));
    EXPECT_TRUE(fromJson(read("\"0.5\""), f));
    EXPECT_EQ(f, 2.0f) << "a failed decode leaves the field as it was";

    std::uint16_t key = 0;
    // A real is accepted for an integer field when it is whole, so 35.0 gives 35. A fraction,
    // 70000 (above the 16-bit maximum of 65535), a negative number and a boolean are all refused.
    EXPECT_FALSE(fromJson(read("35.0"), key));
    EXPECT_EQ(key, 35);
    EXPECT_TRUE(fromJson(read("35.5"), key));
    EXPECT_TRUE(fromJson(read("70000"), key));
    EXPECT_TRUE(fromJson(read("-1"), key));
    EXPECT_TRUE(fromJson(read("true"), key));

    bool b = false;
    // Numbers do not stand in for booleans, not even 1.
    EXPECT_TRUE(fromJson(read("1"), b));
    EXPECT_FALSE(fromJson(read("true"), b));

    NetHoleShape shape = NetHoleShape::square;
    EXPECT_FALSE(fromJson(read("\"spider\""), shape));
    EXPECT_EQ(shape, NetHoleShape::spider);
    const auto unknown = fromJson(read("\"Spider\""), shape);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->message, "\"Spider\" is not one of the known values");
    EXPECT_EQ(write(toJson(NeonWireStyle::lattice)), "\"lattice\"");

    const auto list = decodeJson<std::vector<float>>(read("[0.2, 0.4, \"x\"]"));
    ASSERT_FALSE(list.ok());
    // One bad element fails the whole list, and the path gives its zero-based position.
    EXPECT_EQ(list.error().describe(), "[2]: expected a number, found a string");
    EXPECT_EQ(write(toJson(std::vector<float>{0.2f, 1.0f})), "[0.2,1.0]");
}

TEST(JsonObjectReader, RequiredAndOptionalMembers)
{
    // The initial values serve as the defaults for optional members that are absent from the text.
    struct Band {
        std::string text;
        float speed = 1.0f;
        std::vector<float> color;
        bool visible = true;
    } band;
    const auto full = read(R"({"text":"hi","color":[1,0.5,0],"extra":{"ignored":true}})");
    JsonObjectReader reader(full);
    // Each call fills one field and returns the reader, so errors are collected along the chain
    // and checked once at the end. The member "extra" is never asked for and does no harm.
    reader.require("text", band.text)
        .optional("speed", band.speed)
        .require("color", band.color)
        .optional("visible", band.visible);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(band.text, "hi");
    // The text has no "speed", so the field keeps its initial value and no error is raised.
    EXPECT_EQ(band.speed, 1.0f);
    EXPECT_EQ(band.color, (std::vector<float>{1.0f, 0.5f, 0.0f}));

    const auto partial = read(R"({"text":"hi"})");
    JsonObjectReader missing(partial);
    missing.require("text", band.text).require("color", band.color).require("speed", band.speed);
    ASSERT_FALSE(missing.ok());
    // Both "color" and "speed" are missing, but the first error is kept and later calls do not
    // replace it.
    EXPECT_EQ(missing.error()->describe(), "missing member \"color\"");

    const auto mistyped = read(R"({"color":[1,"0",0]})");
    JsonObjectReader wrong(mistyped);
    wrong.require("color", band.color);
    ASSERT_FALSE(wrong.ok());
    // The member name and the position inside its array are joined into one path.
    EXPECT_EQ(wrong.error()->describe(), "color[1]: expected a number, found a string");

    const auto array = read("[1]");
    JsonObjectReader notObject(array);
    notObject.require("text", band.text);
    ASSERT_FALSE(notObject.ok());
    // A value of the wrong kind is reported as such, not as a missing "text" member.
    EXPECT_EQ(notObject.error()->describe(), "expected an object, found an array");
}

} // namespace
} // namespace halcyonite
