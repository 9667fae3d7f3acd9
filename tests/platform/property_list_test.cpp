/*
 * Checks the property list encoder and decoder from three sides. Trees are encoded and decoded
 * again and must come back equal; lists are exchanged with Python's plistlib in both directions,
 * in binary and XML; and damaged or hand-made input must be refused with an error. The builders
 * below assemble binary lists byte by byte, since the encoder would not write such broken ones.
 * The last tests cover the limits on size, depth and number of values, and which kinds of file are
 * opened at all.
 */
#include "platform/PropertyList.h"
#include "platform/PropertyListCoding.h"

#include "platform/PythonPeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace halcyonite::platform {
namespace {

using Dictionary = PropertyList::Dictionary;
using Array = PropertyList::Array;
using Data = PropertyList::Data;
using Date = PropertyList::Date;

// ---------------------------------------------------------------------------
// Builders for hand-made binary lists, to say exactly what a hostile file
// holds.

void putBigEndian(Bytes& out, std::uint64_t value, int size)
{
    // Writes the highest byte first: the value 300 with size 2 gives 01 2C. Bits above the given
    // size are dropped.
    for (int i = size - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Objects in order; object `top` is the root. Offsets and the trailer are
// computed; `countOverride` lies about the object count when set.
Bytes binaryList(const std::vector<Bytes>& objects, int refSize = 1, std::uint64_t top = 0,
                 std::uint64_t countOverride = 0)
{
    // The layout is header, objects, offset table, then a trailer of 32 bytes. For the single
    // object 09 the object lies at offset 8, the table at 9 to 16 and the trailer from 17 on, 49
    // bytes in all.
    Bytes out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const Bytes& object : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    // Taken before the table is written, so that it holds the table's start, which the trailer
    // must name.
    const std::uint64_t table = out.size();
    for (std::uint64_t offset : offsets)
        putBigEndian(out, offset, 8);
    out.insert(out.end(), 6, 0);
    // The width of one table entry, which has to match the 8 bytes written per offset above.
    out.push_back(8);
    // Must equal the refSize given to arrayOf for the objects, or the references would be split at
    // the wrong places.
    out.push_back(static_cast<std::uint8_t>(refSize));
    // Zero stands for "use the real count", so a list that claims to hold zero objects cannot be
    // built this way.
    putBigEndian(out, countOverride ? countOverride : objects.size(), 8);
    putBigEndian(out, top, 8);
    putBigEndian(out, table, 8);
    return out;
}

Bytes arrayOf(const std::vector<std::uint64_t>& refs, int refSize)
{
    Bytes out;
    // Counts up to 14 fit in the low half of the marker. The value 15 there says that an integer
    // object with the count follows, and 0x13 marks an integer of 2^3 = 8 bytes. So 300 references
    // begin with AF 13 and then 300 in eight bytes.
    if (refs.size() < 15) {
        out.push_back(static_cast<std::uint8_t>(0xA0 | refs.size()));
    } else {
        out.push_back(0xAF);
        out.push_back(0x13);
        putBigEndian(out, refs.size(), 8);
    }
    for (std::uint64_t ref : refs)
        putBigEndian(out, ref, refSize);
    return out;
}

// Does not stop the test in spite of its name: a failure is recorded and empty bytes are returned,
// which the decoder then refuses.
Bytes encodeOrDie(const PropertyList& value)
{
    auto bytes = encodeBinaryPropertyList(value);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? *bytes : Bytes{};
}

Expected<PropertyList> decode(const Bytes& bytes, const PropertyListLimits& limits = {})
{
    return decodePropertyList(bytes, limits);
}

Expected<PropertyList> decode(const std::string& text)
{
    // The span only points into the text, which lives until the call has returned.
    return decodePropertyList(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Holds each kind of value at least once, with empty containers and three levels of dictionaries.
// The Python test below checks these very keys and values, so a change here has to be made there
// too.
PropertyList sampleTree()
{
    return Dictionary{
        {"flag", true},
        {"count", std::int64_t{-42}},
        {"ratio", 0.25},
        {"name", "Tide \xE2\x80\x94 night"},
        {"created", Date{700000000.5}},
        {"blob", Data{0, 1, 2, 255}},
        {"list", Array{1, 2.5, "three", Array{}, Dictionary{}}},
        {"nested", Dictionary{{"inner", Dictionary{{"deep", false}}}}},
    };
}

// ---------------------------------------------------------------------------

TEST(PropertyListRoundTrip, EveryTypeComesBackAsItWent)
{
    // The integers sit at the edges of the stored widths: 255 is the last that fits one byte, 256
    // needs two, 65536 four and 4294967296 eight. The long text mixes characters of two, three and
    // four UTF-8 bytes, and the 100000 bytes of data need a length outside the marker.
    const std::vector<PropertyList> cases = {
        true,
        false,
        0,
        255,
        256,
        65536,
        std::int64_t{4294967296},
        -1,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        0.0,
        1.0,
        0.1,
        -1e300,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::denorm_min(),
        "",
        "plain",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
        Date{0},
        Date{-2.5},
        Date{123456.75},
        Data{},
        Data(100000, 0xAB),
        Array{},
        Dictionary{},
        sampleTree(),
    };
    for (const PropertyList& value : cases) {
        auto decoded = decode(encodeOrDie(value));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(*decoded, value) << PropertyList::typeName(value.type());
    }
}

TEST(PropertyListRoundTrip, IntegersAndRealsStayDistinct)
{
    auto decoded = decode(encodeOrDie(Dictionary{{"integer", 5}, {"real", 5.0}}));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ASSERT_NE(decoded->find("integer"), nullptr);
    ASSERT_NE(decoded->find("real"), nullptr);
    EXPECT_EQ(decoded->find("integer")->type(), PropertyList::Type::integer);
    EXPECT_EQ(decoded->find("real")->type(), PropertyList::Type::real);
    // Equality itself must tell the two kinds apart, because the other tests rely on it to notice
    // an integer that came back as a real.
    EXPECT_NE(PropertyList(5), PropertyList(5.0));
}

TEST(PropertyListRoundTrip, DatesKeepMicroseconds)
{
    const double seconds = 712345678.123456;
    auto decoded = decode(encodeOrDie(Date{seconds}));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ASSERT_NE(decoded->asDate(), nullptr);
    // Near 7e8 neighbouring doubles lie about 1.2e-7 apart, so a microsecond can still be told
    // apart there, though not much less.
    EXPECT_NEAR(decoded->asDate()->secondsSince2001, seconds, 1e-6);
}

TEST(PropertyListEncoding, RefusesWhatTheFormatCannotCarry)
{
    struct Case {
        const char* name;
        PropertyList value;
    };
    // One empty array wrapped 200 times gives 201 levels, which is more than the encoder accepts.
    PropertyList deep = Array{};
    for (int i = 0; i < 200; ++i)
        deep = Array{deep};
    // In the first text C3 announces a second byte that 28 cannot be. The strings with a NUL are
    // given their length, since the bare literal would end at it. The far date lies half a second
    // before 2 January 1901, outside the years in which a fraction can be kept.
    const std::vector<Case> cases = {
        {"invalid UTF-8", "bad \xC3\x28 text"},
        {"NUL in a string", std::string("a\0b", 3)},
        {"NUL in a key", Dictionary{{std::string("k\0", 2), 1}}},
        {"invalid UTF-8 key", Dictionary{{"\xFF", 1}}},
        {"date too far", Date{1e12}},
        // Beyond 1932-2069 a date is written with whole seconds only.
        {"far date with a fraction", Date{-3155673600.5}},
        {"date not finite", Date{std::nan("")}},
        {"too deep", deep},
    };
    for (const Case& c : cases) {
        // The encoder and the check made beforehand have to agree, so that a caller who asked
        // first is not surprised by a refusal later.
        EXPECT_FALSE(encodeBinaryPropertyList(c.value).ok()) << c.name;
        EXPECT_FALSE(checkEncodable(c.value).ok()) << c.name;
    }
    // Without this line a check that refuses everything would pass the test.
    EXPECT_TRUE(checkEncodable(sampleTree()).ok());
}

// ---------------------------------------------------------------------------
// Python's plistlib as the other side.

TEST(PropertyListPeer, PythonReadsOurBinaryListWithTheRightTypes)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("ours.plist").toStdString();
    ASSERT_TRUE(writePropertyListFile(path, sampleTree()).ok());

    // The script reads the first eight bytes for the format mark and goes back to the start before
    // loading. JSON has neither bytes nor dates, so the blob is sent as hex and the date as
    // seconds since 2001.
    const char* script = R"(
import plistlib, sys, json, datetime
with open(sys.argv[1], 'rb') as f:
    head = f.read(8)
    f.seek(0)
    d = plistlib.load(f)
created = d['created']
epoch = datetime.datetime(2001, 1, 1)
print(json.dumps({
  'binary': head == b'bplist00',
  'types': {k: type(v).__name__ for k, v in d.items()},
  'count': d['count'], 'ratio': d['ratio'], 'name': d['name'], 'flag': d['flag'],
  'blob': d['blob'].hex(), 'created': (created.replace(tzinfo=None) - epoch).total_seconds(),
  'list': [type(v).__name__ for v in d['list']], 'deep': d['nested']['inner']['deep'],
}))
)";
    auto run = test::runPython(script, {QString::fromStdString(path)});
    ASSERT_TRUE(run.ok()) << run.errors.toStdString();
    const QJsonObject seen = QJsonDocument::fromJson(run.output).object();
    EXPECT_TRUE(seen["binary"].toBool());
    const QJsonObject types = seen["types"].toObject();
    // Type names are compared because Python counts True as equal to 1, so a flag stored as an
    // integer would slip through a comparison of values.
    EXPECT_EQ(types["flag"].toString(), "bool");
    EXPECT_EQ(types["count"].toString(), "int");
    EXPECT_EQ(types["ratio"].toString(), "float");
    EXPECT_EQ(types["name"].toString(), "str");
    EXPECT_EQ(types["created"].toString(), "datetime");
    EXPECT_EQ(types["blob"].toString(), "bytes");
    EXPECT_EQ(types["list"].toString(), "list");
    EXPECT_EQ(types["nested"].toString(), "dict");
    EXPECT_EQ(seen["count"].toInt(), -42);
    EXPECT_EQ(seen["ratio"].toDouble(), 0.25);
    EXPECT_EQ(seen["name"].toString(), QString::fromUtf8("Tide \xE2\x80\x94 night"));
    EXPECT_EQ(seen["blob"].toString(), "000102ff");
    EXPECT_DOUBLE_EQ(seen["created"].toDouble(), 700000000.5);
    // The names stand in the order of the array, so this also shows that its order was kept.
    EXPECT_EQ(seen["list"].toArray().toVariantList(), (QVariantList{"int", "float", "str", "list", "dict"}));
    EXPECT_FALSE(seen["deep"].toBool());
}

// plistlib writes 2^63 and above as 16-byte integers, which we cannot hold.
TEST(PropertyListPeer, WeReadPythonsBinaryAndXmlLists)
{
    QTemporaryDir dir;
    const char* script = R"(
import plistlib, sys, datetime
d = {'flag': True, 'off': False, 'count': -7, 'large': 2**62, 'real': 1.0, 'text': 'h\u00e9llo \U0001F600',
     'blob': b'\x00\xff', 'when': datetime.datetime(2001, 1, 2, 0, 0, 0), 'list': [1, 'two', 3.5],
     'dict': {'inner': []}}
with open(sys.argv[1], 'wb') as f: plistlib.dump(d, f, fmt=plistlib.FMT_BINARY)
with open(sys.argv[2], 'wb') as f: plistlib.dump(d, f, fmt=plistlib.FMT_XML)
)";
    const QString binaryPath = dir.filePath("py.bplist");
    const QString xmlPath = dir.filePath("py.xml");
    auto run = test::runPython(script, {binaryPath, xmlPath});
    ASSERT_TRUE(run.ok()) << run.errors.toStdString();

    // The date is one day after the start of 2001, hence 86400 seconds. The number 2^62 still fits
    // a signed 64-bit integer.
    const PropertyList expected = Dictionary{
        {"flag", true},
        {"off", false},
        {"count", -7},
        {"large", std::int64_t{1} << 62},
        {"real", 1.0},
        {"text", "h\xC3\xA9llo \xF0\x9F\x98\x80"},
        {"blob", Data{0x00, 0xFF}},
        {"when", Date{86400}},
        {"list", Array{1, "two", 3.5}},
        {"dict", Dictionary{{"inner", Array{}}}},
    };
    // Both files are held against the same tree, so the binary and the XML reader must agree with
    // each other as well.
    for (const QString& path : {binaryPath, xmlPath}) {
        auto read = readPropertyListFile(path.toStdString());
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(*read, expected) << path.toStdString();
    }
}

TEST(PropertyListPeer, DatesAgreeWithPythonInBothForms)
{
    QTemporaryDir dir;
    // The dates cover the reference day itself, times before it, a leap day and a year close to
    // the end of the numeric range. Python works out the expected seconds, so the calendar is not
    // checked against our own arithmetic.
    const char* script = R"(
import plistlib, sys, datetime, json
dates = [datetime.datetime(2001, 1, 1), datetime.datetime(1999, 12, 31, 23, 59, 59),
         datetime.datetime(2024, 2, 29, 12, 30, 15), datetime.datetime(1970, 1, 1), datetime.datetime(2060, 6, 1)]
with open(sys.argv[1], 'wb') as f: plistlib.dump(dates, f, fmt=plistlib.FMT_BINARY)
with open(sys.argv[2], 'wb') as f: plistlib.dump(dates, f, fmt=plistlib.FMT_XML)
print(json.dumps([(d - datetime.datetime(2001, 1, 1)).total_seconds() for d in dates]))
)";
    const QString binaryPath = dir.filePath("dates.bplist");
    const QString xmlPath = dir.filePath("dates.xml");
    auto run = test::runPython(script, {binaryPath, xmlPath});
    ASSERT_TRUE(run.ok()) << run.errors.toStdString();
    const QJsonArray seconds = QJsonDocument::fromJson(run.output).array();
    ASSERT_EQ(seconds.size(), 5);
    for (const QString& path : {binaryPath, xmlPath}) {
        auto read = readPropertyListFile(path.toStdString());
        ASSERT_TRUE(read.ok()) << read.error();
        ASSERT_NE(read->asArray(), nullptr);
        ASSERT_EQ(read->asArray()->size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const PropertyList::Date* date = (*read->asArray())[static_cast<std::size_t>(i)].asDate();
            ASSERT_NE(date, nullptr);
            // Exact equality is fair here, since these are whole seconds, which a double holds
            // without loss.
            EXPECT_EQ(date->secondsSince2001, seconds[i].toDouble()) << path.toStdString() << " #" << i;
        }
    }
}

// Dates beyond the years the encoder takes as numbers (1932 to 2069), as a
// scene library made elsewhere may hold them: written, and read alike by
// Python and by us.
TEST(PropertyListPeer, FarDatesAreWrittenAndReadAlikeByPython)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("far.plist").toStdString();
    // Seconds since 2001: the first and last second of years 1 to 9999, one
    // side of each 32-bit edge, and some ordinary far dates.
    const std::vector<double> seconds = {-63113904000,        252423993599, -2147483647, 2147483647,
                                         -3155673600 + 45296, 3155760000,   0.25};
    // The dates keep the order of the numbers, because the checks below pair the two by index.
    Array dates;
    for (double value : seconds)
        dates.push_back(Date{value});
    ASSERT_TRUE(writePropertyListFile(path, dates).ok());

    auto ours = readPropertyListFile(path);
    ASSERT_TRUE(ours.ok()) << ours.error();
    ASSERT_EQ(ours->asArray()->size(), seconds.size());
    // All of these are whole seconds except 0.25, which a double also holds exactly, so no
    // tolerance is needed.
    for (std::size_t i = 0; i < seconds.size(); ++i)
        EXPECT_EQ((*ours->asArray())[i].asDate()->secondsSince2001, seconds[i]) << "#" << i;

    const char* script = R"(
import plistlib, sys, json, datetime
with open(sys.argv[1], 'rb') as f: dates = plistlib.load(f)
print(json.dumps([d.isoformat() for d in dates]))
)";
    auto run = test::runPython(script, {QString::fromStdString(path)});
    ASSERT_TRUE(run.ok()) << run.errors.toStdString();
    // Listed in the order of the numbers above. For example 45296 seconds are 12:34:56, added to
    // the start of 2 January 1901. Python prints a fraction only where there is one, so just the
    // last text has it.
    EXPECT_EQ(QJsonDocument::fromJson(run.output).array().toVariantList(),
              (QVariantList{"0001-01-01T00:00:00", "9999-12-31T23:59:59", "1932-12-13T20:45:53", "2069-01-19T03:14:07",
                            "1901-01-02T12:34:56", "2101-01-02T00:00:00", "2001-01-01T00:00:00.250000"}));
}

// The XML parser reads reals with the C library; under a comma locale it
// would stop at the point.
TEST(PropertyListPeer, XmlRealsReadTheSameUnderACommaLocale)
{
    // Copied into a string, because the next setlocale call may overwrite the buffer that the
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "run scripts/setup.sh to make de_DE.UTF-8";
    auto read = decode(std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><real>1.5</real><real>-2.25e3</real></array></plist>)"));
    // The old locale is put back before the first check that can leave the test, so a failure does
    // not carry the comma over into later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, (PropertyList(Array{1.5, -2250.0})));
}

// ---------------------------------------------------------------------------
// Hostile input: every case must come back as an error, quickly, without a
// crash (a crash fails the whole binary, which is the point).

TEST(PropertyListHostileInput, HandMadeBinaryTrapsAreErrors)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;

    // A chain of arrays 100,000 deep: recursion without a limit overflows the stack.
    {
        const std::uint64_t depth = 100000;
        std::vector<Bytes> objects;
        // Object i holds object i + 1 and the last one is an empty array. References need more
        // than two bytes here, since 100000 is above 65535.
        for (std::uint64_t i = 0; i < depth; ++i)
            objects.push_back(i + 1 < depth ? arrayOf({i + 1}, 4) : Bytes{0xA0});
        cases.push_back({"deep nesting", binaryList(objects, 4)});
    }
    // An array that holds itself.
    cases.push_back({"reference loop", binaryList({arrayOf({0}, 1)})});
    // 40 arrays each holding the next twice: 2^40 values from 120 bytes.
    {
        std::vector<Bytes> objects;
        // Nothing here refers back to itself and the chain is only 40 deep, so neither a loop
        // check nor the depth would catch it; the values have to be counted as they are decoded.
        for (std::uint64_t i = 0; i < 40; ++i)
            objects.push_back(i + 1 < 40 ? arrayOf({i + 1, i + 1}, 1) : Bytes{0x09});
        cases.push_back({"exponential sharing", binaryList(objects)});
    }
    // One 1 MiB data value referred to 300 times: 300 MiB decoded.
    {
        // The marker 4F is data whose length follows, here as an eight-byte integer. The blob is
        // object 1, and all 300 references of the array name it.
        Bytes blob = {0x4F, 0x13};
        putBigEndian(blob, 1u << 20, 8);
        blob.resize(blob.size() + (1u << 20), 0x5A);
        cases.push_back({"shared large data", binaryList({arrayOf(std::vector<std::uint64_t>(300, 1), 1), blob})});
    }
    // Declared lengths far past the end.
    {
        Bytes data = {0x4F, 0x13};
        putBigEndian(data, std::uint64_t{1} << 62, 8);
        cases.push_back({"huge data length", binaryList({data})});
        // The length counts units of two bytes, and 2^63 times 2 wraps round to 0 in 64 bits. A
        // bounds check made after the multiplication would therefore let it pass.
        Bytes utf16 = {0x6F, 0x13};
        putBigEndian(utf16, std::uint64_t{1} << 63, 8);
        cases.push_back({"huge UTF-16 length", binaryList({utf16})});
        Bytes array = {0xAF, 0x13};
        putBigEndian(array, ~std::uint64_t{0}, 8);
        cases.push_back({"huge array count", binaryList({array})});
        // Each entry takes a key and a value reference, so doubling 2^63 wraps to 0 here as well.
        Bytes dictionary = {0xDF, 0x13};
        putBigEndian(dictionary, std::uint64_t{1} << 63, 8);
        cases.push_back({"huge dictionary count", binaryList({dictionary})});
    }
    // The file holds one object but claims 2^40; a reader that reserved memory from that number
    // would run out.
    cases.push_back({"huge object count", binaryList({{0xA0}}, 1, 0, std::uint64_t{1} << 40)});
    cases.push_back({"top object out of range", binaryList({{0x09}}, 1, 5)});
    // Only objects 0 and 1 exist, so reference 7 has no offset to look up.
    cases.push_back({"reference out of range", binaryList({arrayOf({7}, 1), {0x09}})});
    {
        Bytes list = binaryList({{0x09}});
        // The trailer is the last 32 bytes and the offset width comes after its first six, which
        // puts it 26 bytes before the end.
        list[list.size() - 26] = 9; // offsets are at most eight bytes wide
        cases.push_back({"bad offset size", list});
        Bytes outside = binaryList({{0x09}});
        // This is the lowest byte of the table's position. It turns 9 into 240, while the whole
        // list is only 49 bytes long.
        outside.back() = 0xF0; // offset table beyond the end
        cases.push_back({"offset table outside", outside});
    }
    {
        // The marker 14 is an integer of 2^4 = 16 bytes. Its low half is zero, so a reader that
        // looked only at that half would return 0 instead of an error.
        Bytes wide = {0x14};
        putBigEndian(wide, 1, 8); // high half 1: 2^64
        putBigEndian(wide, 0, 8);
        cases.push_back({"128-bit integer beyond 64 bits", binaryList({wide})});
    }
    // One UTF-16 unit, D800, which is the first half of a pair whose second half is not there.
    cases.push_back({"lone surrogate", binaryList({{0x61, 0xD8, 0x00}})});
    // The marker 52 promises two ASCII characters, but C3 lies above 7F.
    cases.push_back({"ASCII string with stray bytes", binaryList({{0x52, 0xC3, 0x28}})});
    // The marker D1 is a dictionary of one pair: its key is object 1, the integer 1, and its value
    // is object 2, which is true.
    cases.push_back({"dictionary key not a string", binaryList({{0xD1, 1, 2}, {0x10, 1}, {0x09}})});
    // Null, UID and set are known markers of the format, yet all three have to be refused and not
    // mapped to some other value.
    cases.push_back({"null value", binaryList({{0x00}})});
    cases.push_back({"UID value", binaryList({{0x80, 1}})});
    cases.push_back({"set value", binaryList({{0xC0}})});
    cases.push_back({"unknown marker", binaryList({{0x70}})});
    cases.push_back({"header only", {'b', 'p', 'l', 'i', 's', 't', '0', '0'}});
    cases.push_back({"newer format", {'b', 'p', 'l', 'i', 's', 't', '1', '7', 0, 0, 0}});
    cases.push_back({"empty", {}});

    for (const Case& c : cases) {
        auto decoded = decode(c.bytes);
        EXPECT_FALSE(decoded.ok()) << c.name;
        // An error without any text would leave the caller nothing to show, so the message is
        // checked too.
        EXPECT_FALSE(decoded.error().empty()) << c.name;
    }
}

TEST(PropertyListHostileInput, HandMadeXmlTrapsAreErrors)
{
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)";
    // The tags are balanced and the document is well formed, so its depth is the only thing left
    // to refuse.
    std::string deep = head;
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    for (int i = 0; i < 100000; ++i)
        deep += "</array>";
    deep += "</plist>";

    // The first integer is 2^64 - 1, which fits only an unsigned type, and the second is one below
    // the smallest signed value. The year 2023 has no 29 February. The entities would expand to
    // just 40 letters, so that case is about the declarations and not about size.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"deep nesting", deep},
        {"integer above 64 bits", head + "<integer>18446744073709551615</integer></plist>"},
        {"integer below 64 bits", head + "<integer>-9223372036854775809</integer></plist>"},
        {"integer not a number", head + "<integer>twelve</integer></plist>"},
        // The parser underneath would read these as octal 8, zero, zero, a
        // made-up date and empty data.
        {"integer with a leading zero", head + "<integer>010</integer></plist>"},
        {"real not a number", head + "<real>abc</real></plist>"},
        {"real beyond double", head + "<real>1e400</real></plist>"},
        {"real with a comma", head + "<real>1,5</real></plist>"},
        {"date not a date", head + "<date>yesterday</date></plist>"},
        {"date that does not exist", head + "<date>2023-02-29T00:00:00Z</date></plist>"},
        {"date beyond the span", head + "<date>2100-01-01T00:00:00Z</date></plist>"},
        {"data not base64", head + "<data>!!!</data></plist>"},
        {"entity declarations",
         R"(<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
         "<plist><string>&b;</string></plist>"},
        {"cut inside a tag", head + "<dict><key>a</key><str"},
        {"cut inside a value", head + "<dict><key>a</key><string>abc"},
        {"not closed", head + "<array><true/>"},
        {"wrong tag", head + "<float>1</float></plist>"},
        {"not a property list", "<html><body>hello</body></html>"},
    };
    for (const auto& [name, text] : cases) {
        auto decoded = decode(text);
        EXPECT_FALSE(decoded.ok()) << name;
    }
}

TEST(PropertyListHostileInput, EveryCutAndEveryFlippedBitOfARealFileIsHandled)
{
    const Bytes good = encodeOrDie(sampleTree());
    // The full length is left out, since that one decodes. The trailer takes up the last 32 bytes,
    // so each of these cuts loses part of it.
    for (std::size_t length = 0; length < good.size(); ++length) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(decode(cut).ok()) << "cut at " << length;
    }
    // A flipped bit may still leave a valid list; what matters is that
    // decoding returns.
    int decodedCount = 0;
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes flipped = good;
            // Flips a single bit of a fresh copy, so that the damage does not add up from one
            // round to the next.
            flipped[i] ^= static_cast<std::uint8_t>(1u << bit);
            decodedCount += decode(flipped).ok() ? 1 : 0;
        }
    }
    // A loose bound on purpose: it says only that some flips are noticed, such as those in the
    // format mark at the start.
    EXPECT_LT(decodedCount, static_cast<int>(good.size() * 8));
}

TEST(PropertyListHostileInput, RandomBytesAreErrors)
{
    // The fixed seed makes each run try the same bytes, so a failing case can be found again by
    // its number.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 600);
    for (int i = 0; i < 3000; ++i) {
        // Round parentheses pick the constructor that takes a size; braces would make a list
        // holding one byte. A length of 0 is possible and leaves just the prefix.
        Bytes bytes(static_cast<std::size_t>(length(random)));
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(byte(random));
        // A third start like a binary list and a third like XML, so the
        // readers themselves are exercised, not only the format check.
        const std::string_view prefix = i % 3 == 0 ? "bplist00" : i % 3 == 1 ? "<?xml version=\"1.0\"?><plist>" : "";
        bytes.insert(bytes.begin(), prefix.begin(), prefix.end());
        const auto decoded = decode(bytes);
        EXPECT_FALSE(decoded.ok()) << "case " << i << " of " << bytes.size() << " bytes decoded";
    }
}

TEST(PropertyListLimits, SizeIsCheckedBeforeReading)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("huge.plist").toStdString();
    {
        // The inner scope closes the file, so its bytes are on disk before the file is stretched.
        std::ofstream file(path, std::ios::binary);
        file << "bplist00";
    }
    // Sparse: 100 MiB that cost no disk.
    ASSERT_EQ(::truncate(path.c_str(), 100 << 20), 0);
    auto read = readPropertyListFile(path);
    ASSERT_FALSE(read.ok());
    // Zeros after the header would be refused by the decoder in any case. Only the word "limit" in
    // the message shows that the size was the reason.
    EXPECT_NE(read.error().find("limit"), std::string::npos) << read.error();

    PropertyListLimits small;
    small.maxBytes = 16;
    auto decoded = decodePropertyList(encodeOrDie(sampleTree()), small);
    EXPECT_FALSE(decoded.ok());
}

TEST(PropertyListLimits, DepthAndValueLimitsAreHonoured)
{
    // The integer and the array around it make two levels, and nine more wraps bring the tree to
    // 11. The limit is inclusive: 11 passes and 10 does not.
    PropertyList tree = Array{1};
    for (int i = 0; i < 9; ++i)
        tree = Array{tree};
    const Bytes bytes = encodeOrDie(tree); // 11 levels
    PropertyListLimits limits;
    limits.maxDepth = 11;
    EXPECT_TRUE(decode(bytes, limits).ok());
    limits.maxDepth = 10;
    EXPECT_FALSE(decode(bytes, limits).ok());

    const Bytes many = encodeOrDie(Array(1000, PropertyList(true)));
    // Back to the defaults first, or the depth of 10 from above would still apply.
    limits = {};
    // The array counts as a value itself, so 1000 elements need a limit of 1001.
    limits.maxValues = 1001;
    EXPECT_TRUE(decode(many, limits).ok());
    limits.maxValues = 1000;
    EXPECT_FALSE(decode(many, limits).ok());
}

TEST(PropertyListFiles, OnlyRegularFilesAreRead)
{
    auto missing = readPropertyListFile("/nonexistent/folder/file.plist");
    ASSERT_FALSE(missing.ok());
    // The message has to name the path, so that a user can tell which file was meant.
    EXPECT_NE(missing.error().find("/nonexistent/folder/file.plist"), std::string::npos);

    QTemporaryDir dir;
    // A directory can be opened for reading on Linux, so it has to be refused for what it is.
    EXPECT_FALSE(readPropertyListFile(dir.path().toStdString()).ok());
    // A pipe with no writer would block a plain open for ever.
    const std::string fifo = dir.filePath("scene.hyx").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(readPropertyListFile(fifo).ok());
}

} // namespace
} // namespace halcyonite::platform
