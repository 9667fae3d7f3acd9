// The update feed reader and the build-version order, on small feeds that
// each show one rule.

#include "app/BuildVersion.h"
#include "app/UpdateFeed.h"

#include <gtest/gtest.h>

#include <string>

namespace halcyonite {
namespace {

// The Base64 form of 64 equal bytes, 88 characters long. The first test below expects the 64
// decoded bytes back, not this text.
const std::string signature = QByteArray(64, 's').toBase64().toStdString();

// The defaults make a valid enclosure, so a case can break one attribute and leave the others
// good. The values are pasted in without XML escaping, so a caller must not pass quotes, '<' or a
// bare '&'.
std::string enclosure(const std::string& url = "https://example.org/Halcyonite-1.2.tar.gz",
                      const std::string& length = "1234", const std::string& sig = signature)
{
    return "<enclosure url=\"" + url + "\" length=\"" + length + "\" signature=\"" + sig + "\"/>";
}

// An empty version still writes its element, with nothing in it, whereas an empty enclosureXml
// leaves the enclosure out altogether.
std::string item(const std::string& shortVersion, const std::string& build, const std::string& enclosureXml)
{
    return "<item><shortVersion>" + shortVersion + "</shortVersion><buildVersion>" + build + "</buildVersion>"
        + enclosureXml + "</item>";
}

std::string feed(const std::string& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<updates>" + items + "</updates>";
}

TEST(UpdateFeed, ReadsItemsInTheirOrderAndSkipsWhatItDoesNotKnow)
{
    // The second item is written by hand to hold what item() cannot: an unknown element with
    // another nested in it, and spaces around the short version, which are expected to be trimmed
    // to "1.1". The unknown title stands directly under the root.
    const std::string text =
        feed("<title>Halcyonite</title>" + item("1.2", "120", enclosure()) + "<item><notes><b>new</b></notes>"
             + "<shortVersion> 1.1 </shortVersion>" + "<buildVersion>1.10.3</buildVersion>"
             + enclosure("https://example.org:8443/a/b.tar.xz?x=1", "7") + "</item>");
    const auto read = readUpdateFeed(QByteArray::fromStdString(text));
    // An ASSERT, because the lines below reach into the result, which has items only when reading
    // succeeded.
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->items.size(), 2u);
    // Compares the whole item at once: the length has become the number 1234 and the signature its
    // decoded bytes.
    EXPECT_EQ(
        read->items[0],
        (UpdateFeedItem{"1.2", "120", QUrl("https://example.org/Halcyonite-1.2.tar.gz"), 1234, QByteArray(64, 's')}));
    EXPECT_EQ(read->items[1].shortVersion, "1.1");
    EXPECT_EQ(read->items[1].buildVersion, "1.10.3");
    // The port and the query have to survive the reading of the address.
    EXPECT_EQ(read->items[1].url, QUrl("https://example.org:8443/a/b.tar.xz?x=1"));
    EXPECT_EQ(read->items[1].length, 7);
}

// No items is a successful read with an empty list, so a caller can tell it from a feed that could
// not be read.
TEST(UpdateFeed, AnEmptyListIsAFeed)
{
    const auto read = readUpdateFeed(QByteArray::fromStdString(feed("")));
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(read->items.empty());
}

TEST(UpdateFeed, RefusesWhatItCannotTrust)
{
    struct Case {
        const char* what;
        std::string text;
        const char* error; // a part of the message
    };
    // 63 bytes encode to 84 characters of valid Base64 without padding, so this signature can be
    // refused only for its decoded length.
    const std::string sixtyThree = QByteArray(63, 's').toBase64().toStdString();
    // Each text should fail for one reason. The length 1073741825 is 1 GiB (1073741824) plus one
    // byte, and items are counted from 1 in the messages. The last case shows that one bad item
    // refuses the whole feed, even after a good one.
    const Case cases[] = {
        {"not XML", "updates", "not well-formed"},
        {"unclosed", "<updates><item>", "not well-formed"},
        {"another root", "<rss><item/></rss>", "not an <updates> document"},
        {"a document type (entities)",
         "<?xml version=\"1.0\"?><!DOCTYPE updates [<!ENTITY a \"aaaaaaaaaa\">]><updates>&a;</updates>",
         "document type"},
        {"no short version", feed(item("", "120", enclosure())), "Item 1 of the update feed has no short version"},
        {"a build of words", feed(item("1.2", "1.2-beta", enclosure())), "no build version"},
        {"a build with an empty part", feed(item("1.2", "1..2", enclosure())), "no build version"},
        {"no enclosure", feed(item("1.2", "120", "")), "has no enclosure"},
        {"a plain http enclosure", feed(item("1.2", "120", enclosure("http://example.org/a.tar.gz"))),
         "not an https:// address"},
        {"an enclosure without a host", feed(item("1.2", "120", enclosure("https:///a.tar.gz"))),
         "not an https:// address"},
        // Taken as it stands, but written back with the inner '#' as "%23":
        // an address the feed's own writer cannot give back.
        {"a '#' inside the fragment", feed(item("1.2", "120", enclosure("https://0.t####arz"))),
         "enclosure address that does not read back"},
        {"a '#' after the fragment's first", feed(item("1.2", "120", enclosure("https://example.org/a.tar.gz#x#y"))),
         "enclosure address that does not read back"},
        {"length zero", feed(item("1.2", "120", enclosure("https://example.org/a", "0"))), "length"},
        {"length over 1 GiB", feed(item("1.2", "120", enclosure("https://example.org/a", "1073741825"))), "length"},
        {"length not a number", feed(item("1.2", "120", enclosure("https://example.org/a", "12k"))), "length"},
        {"a short signature", feed(item("1.2", "120", enclosure("https://example.org/a", "1", sixtyThree))),
         "signature"},
        {"a signature not base64", feed(item("1.2", "120", enclosure("https://example.org/a", "1", "!!" + signature))),
         "signature"},
        {"the second item broken", feed(item("1.2", "120", enclosure()) + item("1.3", "", enclosure())), "Item 2 "},
    };
    // A text that is accepted ends the test, since there would be no error to look at; a wrong
    // message is only recorded, and the next case still runs.
    for (const Case& c : cases) {
        const auto read = readUpdateFeed(QByteArray::fromStdString(c.text));
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(read.error().find(c.error), std::string::npos) << c.what << ": " << read.error();
    }
}

// Tries both sides of the limit: exactly maximumSize bytes are read, and one byte more is refused.
// The padding is spaces after the root element, which XML allows, so size is the only thing that
// changes.
TEST(UpdateFeed, TakesAtMostOneMebibyte)
{
    const std::string head = feed(item("1.2", "120", enclosure()));
    // The subtraction needs a head shorter than the limit, which one item easily is.
    std::string padded = head + std::string(UpdateFeed::maximumSize - head.size(), ' ');
    EXPECT_TRUE(readUpdateFeed(QByteArray::fromStdString(padded)));
    padded += ' ';
    const auto read = readUpdateFeed(QByteArray::fromStdString(padded));
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("larger than 1 MiB"), std::string::npos);
}

TEST(BuildVersion, ComparesNumberByNumber)
{
    struct Case {
        const char* older;
        const char* newer;
    };
    // The pairs are chosen so that comparing text would go wrong: "10" sorts before "9" as text,
    // and "1.10" before "1.9". "99" against "100.0" shows that an earlier part outweighs the
    // number of parts, and the last pair has 18 digits in one part.
    for (const Case c : {Case{"9", "10"}, Case{"1.9", "1.10"}, Case{"1.2", "1.2.1"}, Case{"99", "100.0"},
                         Case{"0.1.0", "0.2"}, Case{"999999999999999998", "999999999999999999"}}) {
        const auto older = BuildVersion::parse(QString::fromLatin1(c.older));
        const auto newer = BuildVersion::parse(QString::fromLatin1(c.newer));
        ASSERT_TRUE(older && newer) << c.older << " " << c.newer;
        // Both directions are checked, so an order that called everything smaller would fail.
        EXPECT_LT(*older, *newer) << c.older << " < " << c.newer;
        EXPECT_GT(*newer, *older) << c.newer << " > " << c.older;
    }
    // Missing parts count as zero, so "1.2" equals "1.2.0" yet is older than "1.2.1". Leading
    // zeros do not change a number.
    EXPECT_EQ(*BuildVersion::parse("1.2"), *BuildVersion::parse("1.2.0"));
    EXPECT_EQ(*BuildVersion::parse("007"), *BuildVersion::parse("7"));
    // The long number has 19 digits, one more than the longest accepted above. The last entry is a
    // digit outside ASCII, which is why these strings are read as UTF-8, unlike the pairs above.
    for (const char* bad : {"", ".", "1.", ".1", "1..2", "1.2a", "v1", "-1", " 1", "1 ", "1234567890123456789", "١"})
        EXPECT_FALSE(BuildVersion::parse(QString::fromUtf8(bad))) << bad;
}

} // namespace
} // namespace halcyonite
