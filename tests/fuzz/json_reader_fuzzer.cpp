// libFuzzer target: any bytes go to the settings model's strict JSON reader.
// Whatever it accepts must write back, and reading what was written must give
// the same value, which writes as the same text again (parse, write, parse
// is identical).

#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace halcyonite;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto first = JsonReader::read(text);
    if (!first) {
        require(!first.error().message.empty());
        return 0;
    }
    const auto written = JsonWriter::write(*first);
    require(written.ok());
    const auto second = JsonReader::read(*written);
    require(second.ok());
    require(*second == *first);
    const auto again = JsonWriter::write(*second);
    require(again.ok() && *again == *written);
    return 0;
}
