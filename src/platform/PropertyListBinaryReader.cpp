/*
 * Decodes a binary property list from a byte span into a PropertyList tree. After the entry point
 * has matched the eight-byte header, one BinaryReader takes the table layout from the trailer,
 * then follows references recursively from the top object, each going through the offset table to
 * a marker byte that picks the decoder. The trailer must be read first, since later bounds checks
 * rest on the members it fills. Running totals of values and payload bytes span the whole decode,
 * so an object referenced twice counts twice. Errors are thrown and become a failed Expected in
 * read().
 */
#include "platform/PropertyListBinaryReader.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <bit>
#include <new>
#include <cstring>
#include <limits>
#include <string>

namespace halcyonite::platform {

namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;

struct Failure {
    std::string message;
};

// Holds the state of one decode. It views the caller's bytes without copying them, so they must
// outlive the reader, and its totals are not reset, so an instance serves a single read().
class BinaryReader {
public:
    BinaryReader(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits) : bytes_(bytes), limits_(limits)
    {}

    // The top object sits at depth 1. Running out of memory while the tree grows is reported like
    // malformed input, and the partly built tree is released as the stack unwinds.
    Expected<PropertyList> read()
    {
        try {
            readTrailer();
            return readObject(topObject_, 1);
        } catch (const Failure& failure) {
            return Expected<PropertyList>::failure("binary property list: " + failure.message);
        } catch (const std::bad_alloc&) {
            return Expected<PropertyList>::failure("binary property list: too large to hold in memory");
        }
    }

private:
    [[noreturn]] static void fail(std::string message) { throw Failure{std::move(message)}; }

    // Big-endian unsigned integer of `size` bytes (1 to 8) at `offset`,
    // which must lie before `end`.
    std::uint64_t readUnsigned(std::uint64_t offset, std::uint64_t size, std::uint64_t end) const
    {
        // The second test subtracts instead of adding, so a huge offset or size cannot wrap round
        // and pass.
        if (offset > end || size > end - offset)
            fail("a value runs past the end of its area");
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < size; ++i)
            value = (value << 8) | bytes_[offset + i];
        return value;
    }

    void readTrailer()
    {
        const std::uint64_t size = bytes_.size();
        // The header, one object byte and the trailer take 41 bytes. Refusing less also keeps the
        // subtraction below from wrapping.
        if (size < headerSize + 1 + trailerSize)
            fail("too short");
        const std::uint64_t trailer = size - trailerSize;
        offsetSize_ = bytes_[trailer + 6];
        refSize_ = bytes_[trailer + 7];
        objectCount_ = readUnsigned(trailer + 8, 8, size);
        topObject_ = readUnsigned(trailer + 16, 8, size);
        offsetTable_ = readUnsigned(trailer + 24, 8, size);

        // Any width from one to eight bytes; libplist, for one, writes three.
        auto validSize = [](unsigned s) { return s >= 1 && s <= 8; };
        if (!validSize(offsetSize_) || !validSize(refSize_))
            fail("bad offset or reference size in the trailer");
        if (objectCount_ == 0 || topObject_ >= objectCount_)
            fail("bad object count or top object in the trailer");
        // Dividing the room avoids an overflowing product. With the table at 100, the trailer at
        // 130 and 2-byte offsets, 15 objects fit and 16 are refused. Once this holds, the entry of
        // an index below the object count lies whole before the trailer.
        if (offsetTable_ < headerSize + 1 || offsetTable_ > trailer
            || objectCount_ > (trailer - offsetTable_) / offsetSize_)
            fail("the offset table does not fit in the file");
        // One-byte references can name 256 objects, so 257 are refused. Eight-byte references skip
        // the test, since a shift by 64 is undefined.
        if (refSize_ < 8 && objectCount_ > (std::uint64_t{1} << (8 * refSize_)))
            fail("more objects than references can name");
    }

    // Turns an object index into the position of its marker. The result lies between the header
    // and the offset table, which lets readObject() fetch the marker byte without another check.
    std::uint64_t objectOffset(std::uint64_t index) const
    {
        if (index >= objectCount_)
            fail("a reference names object " + std::to_string(index) + " of " + std::to_string(objectCount_));
        const std::uint64_t offset = readUnsigned(tableEntry(index), offsetSize_, bytes_.size() - trailerSize);
        if (offset < headerSize || offset >= offsetTable_)
            fail("object " + std::to_string(index) + " lies outside the object area");
        return offset;
    }

    std::uint64_t tableEntry(std::uint64_t index) const { return offsetTable_ + index * offsetSize_; }

    // The count that follows a marker: the low nibble, or an integer object
    // right after the marker when the nibble is 0xF. Advances `position`.
    std::uint64_t readCount(std::uint8_t nibble, std::uint64_t& position) const
    {
        if (nibble != 0x0F)
            return nibble;
        // For the bytes 5F 10 14 the nibble is 0xF, the next marker announces a one-byte integer
        // and the count is 20, with `position` moved two bytes on to the first character.
        const std::uint8_t marker = static_cast<std::uint8_t>(readUnsigned(position, 1, offsetTable_));
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
            fail("bad length marker");
        const std::uint64_t size = std::uint64_t{1} << (marker & 0x0F);
        const std::uint64_t count = readUnsigned(position + 1, size, offsetTable_);
        position += 1 + size;
        return count;
    }

    // Checks that `count` items of `itemSize` bytes fit between `position`
    // and the offset table.
    void requireSpace(std::uint64_t position, std::uint64_t count, std::uint64_t itemSize) const
    {
        if (position > offsetTable_ || count > (offsetTable_ - position) / itemSize)
            fail("a length runs past the end of the object area");
    }

    // Runs at the start of each object visit. The depth test ends a chain of references that loops
    // back on itself; the value test ends wide trees whose containers share members.
    void countValue(int depth)
    {
        if (depth > maxDepth())
            fail("nested deeper than " + std::to_string(maxDepth()) + " levels");
        if (++valueCount_ > limits_.maxValues)
            fail("more than " + std::to_string(limits_.maxValues) + " values");
    }

    // A caller can lower the depth limit but not raise it past the ceiling, which bounds the
    // recursion of readObject().
    int maxDepth() const { return std::min(limits_.maxDepth, PropertyListLimits::depthCeiling); }

    // Refuses a container before its storage is reserved when its members
    // alone would pass the value limit.
    void requireValueBudget(std::uint64_t members) const
    {
        // With a limit of 100 and 40 values counted, 60 members pass and 61 fail. The min keeps
        // the subtraction from going below zero.
        if (members > limits_.maxValues - std::min<std::uint64_t>(valueCount_, limits_.maxValues))
            fail("more than " + std::to_string(limits_.maxValues) + " values");
    }

    void countPayload(std::uint64_t bytes)
    {
        payloadBytes_ += bytes;
        if (payloadBytes_ > limits_.maxPayloadBytes)
            fail("strings and data add up to more than " + std::to_string(limits_.maxPayloadBytes) + " bytes");
    }

    // Decodes the object at `index`, recursing through readArray() and readDictionary(). The high
    // nibble of the marker picks the type, and for most types the low one carries a size or count.
    // fail() does not return, so no case falls through to the next.
    PropertyList readObject(std::uint64_t index, int depth)
    {
        countValue(depth);
        std::uint64_t position = objectOffset(index);
        const std::uint8_t marker = bytes_[position++];
        const std::uint8_t nibble = marker & 0x0F;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08)
                return false;
            if (marker == 0x09)
                return true;
            fail(marker == 0x00 ? "null values are not supported" : "unsupported marker");
        case 0x1: return readInteger(position, nibble);
        case 0x2: return readReal(position, nibble);
        case 0x3:
            if (marker != 0x33)
                fail("bad date marker");
            return PropertyList::Date{readDouble(position)};
        case 0x4: return readData(position, nibble);
        case 0x5: return readAsciiString(position, nibble);
        case 0x6: return readUtf16String(position, nibble);
        case 0x8: fail("UID values are not supported");
        case 0xA: return readArray(position, nibble, depth);
        case 0xC: fail("sets are not supported");
        case 0xD: return readDictionary(position, nibble, depth);
        default: fail("unknown marker");
        }
    }

    PropertyList readInteger(std::uint64_t position, std::uint8_t nibble) const
    {
        if (nibble > 4)
            fail("bad integer size");
        if (nibble == 4) {
            // 128-bit, signed; only values that fit in 64 bits are taken.
            const std::uint64_t high = readUnsigned(position, 8, offsetTable_);
            const std::uint64_t low = readUnsigned(position + 8, 8, offsetTable_);
            const bool negative = (low >> 63) != 0;
            // The upper half must repeat the sign bit of the lower one. So -1, all ones in both
            // halves, is taken, while 2^63, with a zero upper half, is refused.
            if (high != (negative ? ~std::uint64_t{0} : 0))
                fail("integer does not fit in 64 bits");
            return static_cast<std::int64_t>(low);
        }
        const std::uint64_t size = std::uint64_t{1} << nibble;
        const std::uint64_t value = readUnsigned(position, size, offsetTable_);
        // One, two and four byte integers are unsigned, eight byte ones signed.
        return static_cast<std::int64_t>(value);
    }

    double readDouble(std::uint64_t position) const
    {
        return std::bit_cast<double>(readUnsigned(position, 8, offsetTable_));
    }

    PropertyList readReal(std::uint64_t position, std::uint8_t nibble) const
    {
        if (nibble == 2)
            return static_cast<double>(
                std::bit_cast<float>(static_cast<std::uint32_t>(readUnsigned(position, 4, offsetTable_))));
        if (nibble == 3)
            return readDouble(position);
        fail("bad real size");
    }

    PropertyList readData(std::uint64_t position, std::uint8_t nibble)
    {
        const std::uint64_t length = readCount(nibble, position);
        // The length comes from the input, so it is checked against the object area and the
        // payload limit before the copy is allocated.
        requireSpace(position, length, 1);
        countPayload(length);
        auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(position);
        return PropertyList::Data(begin, begin + static_cast<std::ptrdiff_t>(length));
    }

    std::string readAsciiString(std::uint64_t position, std::uint8_t nibble)
    {
        const std::uint64_t length = readCount(nibble, position);
        requireSpace(position, length, 1);
        countPayload(length);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + position), length);
        // Some writers put UTF-8 here; anything else is not text we can keep.
        if (!utf8::isValid(text))
            fail("an ASCII string holds bytes that are not text");
        return text;
    }

    std::string readUtf16String(std::uint64_t position, std::uint8_t nibble)
    {
        const std::uint64_t units = readCount(nibble, position);
        requireSpace(position, units, 2);
        countPayload(units * 2);
        std::string text;
        text.reserve(units);
        for (std::uint64_t i = 0; i < units; ++i) {
            char32_t unit = static_cast<char32_t>(readUnsigned(position + 2 * i, 2, offsetTable_));
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                fail("a string holds a lone surrogate");
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                // The index moves on to the low half here, so the loop's own step then passes the
                // whole pair.
                if (++i >= units)
                    fail("a string ends inside a surrogate pair");
                const char32_t low = static_cast<char32_t>(readUnsigned(position + 2 * i, 2, offsetTable_));
                if (low < 0xDC00 || low > 0xDFFF)
                    fail("a string holds a lone surrogate");
                // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            utf8::append(text, unit);
        }
        return text;
    }

    std::uint64_t readReference(std::uint64_t position, std::uint64_t slot) const
    {
        return readUnsigned(position + slot * refSize_, refSize_, offsetTable_);
    }

    PropertyList readArray(std::uint64_t position, std::uint8_t nibble, int depth)
    {
        const std::uint64_t count = readCount(nibble, position);
        // Both checks come before reserve(), because a decoded member takes more memory than the
        // few bytes of its reference.
        requireSpace(position, count, refSize_);
        requireValueBudget(count);
        PropertyList::Array array;
        array.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i)
            array.push_back(readObject(readReference(position, i), depth + 1));
        return array;
    }

    PropertyList readDictionary(std::uint64_t position, std::uint8_t nibble, int depth)
    {
        const std::uint64_t count = readCount(nibble, position);
        // Without this test, a count of 2^63 would double to 0 and pass the space check below.
        if (count > std::numeric_limits<std::uint64_t>::max() / 2)
            fail("a dictionary is too large");
        requireSpace(position, count * 2, refSize_);
        // Keys are objects too, so each entry costs two values.
        requireValueBudget(count * 2);
        PropertyList::Dictionary dictionary;
        for (std::uint64_t i = 0; i < count; ++i) {
            PropertyList key = readObject(readReference(position, i), depth + 1);
            const std::string* name = key.asString();
            if (!name)
                fail("a dictionary key is not a string");
            // The key references come first, then the value references: with three entries, entry
            // 1 uses slots 1 and 4. When a key repeats, the later value replaces the earlier one.
            dictionary.insert_or_assign(*name, readObject(readReference(position, count + i), depth + 1));
        }
        return dictionary;
    }

    std::span<const std::uint8_t> bytes_;
    PropertyListLimits limits_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::uint64_t offsetTable_ = 0;
    std::uint64_t valueCount_ = 0;
    std::uint64_t payloadBytes_ = 0;
};

} // namespace

Expected<PropertyList> readBinaryPropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits)
{
    if (bytes.size() < headerSize || std::memcmp(bytes.data(), "bplist00", headerSize) != 0)
        return Expected<PropertyList>::failure("binary property list: unsupported header");
    return BinaryReader(bytes, limits).read();
}

} // namespace halcyonite::platform
