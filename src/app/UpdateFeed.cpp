/*
 * Turns the bytes of an update feed into a list of checked items, or into one error text.
 * readUpdateFeed() walks the document and hands each <item> to readItem(), which moves the shared
 * XML reader to the end of that element and validates what it collected. The first bad item ends
 * the reading, so a caller gets the whole list or nothing. A feed without items is valid and gives
 * an empty list.
 */
#include "app/UpdateFeed.h"

#include "app/BuildVersion.h"

#include <QXmlStreamReader>

namespace halcyonite {

namespace {

using Result = platform::Expected<UpdateFeed>;

// The index counts from 0 and the message from 1, so index 0 reads "Item 1".
std::string itemError(std::size_t index, const char* what)
{
    return "Item " + std::to_string(index + 1) + " of the update feed " + what + ".";
}

// Reads one <item>; the reader stands on its start element.
std::optional<std::string> readItem(QXmlStreamReader& xml, std::size_t index, UpdateFeedItem& item)
{
    bool hasEnclosure = false;
    QString length, signature;
    // Returns false at the end of the item and also on an XML error, hence the hasError() check
    // after the loop. Parts may come in any order; a repeated one replaces the earlier.
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == u"shortVersion") {
            item.shortVersion = xml.readElementText().trimmed();
        } else if (name == u"buildVersion") {
            item.buildVersion = xml.readElementText().trimmed();
        } else if (name == u"enclosure") {
            hasEnclosure = true;
            const QXmlStreamAttributes attributes = xml.attributes();
            item.url = QUrl(attributes.value(QLatin1String("url")).toString().trimmed(), QUrl::StrictMode);
            length = attributes.value(QLatin1String("length")).toString().trimmed();
            signature = attributes.value(QLatin1String("signature")).toString().trimmed();
            // Reading attributes does not move the reader. This takes it to the enclosure's end,
            // so the next step finds a sibling and not a child.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return std::nullopt; // reported by the caller with its position
    if (item.shortVersion.isEmpty())
        return itemError(index, "has no short version");
    if (!BuildVersion::parse(item.buildVersion))
        return itemError(index, "has no build version of numbers and dots");
    if (!hasEnclosure)
        return itemError(index, "has no enclosure");
    if (!item.url.isValid() || item.url.scheme() != u"https" || item.url.host().isEmpty())
        return itemError(index, "has an enclosure that is not an https:// address");
    // The address is kept and handed on written out in full; one that reads
    // differently once written (strict parsing lets a '#' stand inside the
    // fragment, writing gives it as "%23") is not one address but two.
    if (QUrl(item.url.toString(QUrl::FullyEncoded), QUrl::StrictMode) != item.url)
        return itemError(index, "has an enclosure address that does not read back as itself once written out");
    // Missing or non-numeric text leaves numeric false. A length of 1073741824 (1 << 30) still
    // passes; 1073741825 does not.
    bool numeric = false;
    item.length = length.toLongLong(&numeric);
    if (!numeric || item.length < 1 || item.length > UpdateFeed::maximumLength)
        return itemError(index, "has no enclosure length between 1 byte and 1 GiB");
    const auto decoded = QByteArray::fromBase64Encoding(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 64)
        return itemError(index, "has no signature of 64 bytes in base64");
    item.signature = *decoded;
    return std::nullopt;
}

} // namespace

platform::Expected<UpdateFeed> readUpdateFeed(QByteArrayView bytes)
{
    // Checked before the copy and the parsing, so an oversized feed costs neither.
    if (bytes.size() > UpdateFeed::maximumSize)
        return Result::failure("The update feed is larger than 1 MiB.");
    const QByteArray data = bytes.toByteArray();
    QXmlStreamReader xml(data);
    UpdateFeed feed;
    bool sawRoot = false;
    // Runs on past the root's end, so that malformed content after </updates> is still noticed.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return Result::failure("The update feed declares a document type, which it may not.");
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (sawRoot || xml.name() != u"updates")
            return Result::failure("The update feed is not an <updates> document.");
        sawRoot = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"item") {
                xml.skipCurrentElement();
                continue;
            }
            UpdateFeedItem item;
            // Only accepted items are counted, so skipped elements do not shift the number in an
            // error message.
            if (auto error = readItem(xml, feed.items.size(), item))
                return Result::failure(*error);
            // readItem() also returns no error when the XML broke off, so this keeps a half-read
            // item out of the list. The outer loop then ends too, and the error is reported below
            // with its line.
            if (xml.hasError())
                break;
            feed.items.push_back(std::move(item));
        }
    }
    if (xml.hasError())
        return Result::failure("The update feed is not well-formed XML (line " + std::to_string(xml.lineNumber())
                               + "): " + xml.errorString().toStdString());
    if (!sawRoot)
        return Result::failure("The update feed is not an <updates> document.");
    return feed;
}

} // namespace halcyonite
