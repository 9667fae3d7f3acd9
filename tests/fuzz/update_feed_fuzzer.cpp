// Feeds arbitrary bytes to the reader of the update feed, the one input of
// software updates that comes from the network before any signature is
// checked.
//
// Aborts when:
//   - a refusal has no message;
//   - an accepted feed holds an item without a short version, with a build
//     version that is not numbers and dots, an enclosure that is not an
//     https:// address with a host, a length outside 1 … 1 GiB or a
//     signature that is not 64 bytes;
//   - reading the same bytes twice differs;
//   - the accepted items, written again as a feed, do not read back as the
//     same items.
// AddressSanitizer and UndefinedBehaviorSanitizer are on.

#include "app/BuildVersion.h"
#include "app/UpdateFeed.h"

#include <QXmlStreamWriter>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace halcyonite;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "update feed fuzzer: %s\n", what);
        std::abort();
    }
}

QByteArray written(const UpdateFeed& feed)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement("updates");
    for (const UpdateFeedItem& item : feed.items) {
        xml.writeStartElement("item");
        xml.writeTextElement("shortVersion", item.shortVersion);
        xml.writeTextElement("buildVersion", item.buildVersion);
        xml.writeStartElement("enclosure");
        xml.writeAttribute("url", item.url.toString(QUrl::FullyEncoded));
        xml.writeAttribute("length", QString::number(item.length));
        xml.writeAttribute("signature", QString::fromLatin1(item.signature.toBase64()));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto feed = readUpdateFeed(bytes);
    const auto again = readUpdateFeed(bytes);
    require(feed.ok() == again.ok(), "two readings of the same bytes disagree");
    if (!feed) {
        require(!feed.error().empty(), "a refusal without a message");
        require(feed.error() == again.error(), "two refusals of the same bytes differ");
        return 0;
    }
    require(feed->items == again->items, "two readings of the same bytes differ");
    for (const UpdateFeedItem& item : feed->items) {
        require(!item.shortVersion.isEmpty(), "an item without a short version");
        require(BuildVersion::parse(item.buildVersion).has_value(), "an item whose build is not numbers and dots");
        require(item.url.isValid() && item.url.scheme() == u"https" && !item.url.host().isEmpty(),
                "an enclosure that is not an https:// address");
        require(item.length >= 1 && item.length <= UpdateFeed::maximumLength, "a length out of bounds");
        require(item.signature.size() == 64, "a signature that is not 64 bytes");
    }
    const QByteArray rewritten = written(*feed);
    if (rewritten.size() > UpdateFeed::maximumSize)
        return 0; // escaping can make a feed of many entities larger than the bound
    const auto reread = readUpdateFeed(rewritten);
    require(reread.ok(), "the accepted items written again are refused");
    require(reread->items == feed->items, "the accepted items written again read differently");
    return 0;
}
