// libFuzzer target: any bytes as the settings file. The settings load (an
// unreadable file is moved aside), every key is read through every getter,
// one setting is changed, and the save must succeed: nothing a file holds
// may stop the next save. What the save writes must read back as the
// settings held in memory.

#include "platform/PropertyListCoding.h"
#include "platform/SettingsFile.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace halcyonite::platform;
namespace fs = std::filesystem;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// A folder of this process's own in memory, emptied for each input.
const fs::path& folder()
{
    static const fs::path path = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("halcyonite-defaults-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const auto& entry : fs::directory_iterator(folder()))
        fs::remove_all(entry.path());
    const fs::path file = folder() / "settings.plist";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    // The save is checked in memory: the bytes are decoded as they would be
    // read at the next start.
    Bytes saved;
    SettingsFile::Options options;
    options.flushDelay = std::chrono::hours(1);
    options.writer = [&saved](const fs::path&, std::span<const std::uint8_t> bytes) {
        saved.assign(bytes.begin(), bytes.end());
        return Status{};
    };
    SettingsFile defaults(file, options);

    PropertyList::Dictionary held;
    if (auto read = readPropertyListFile(file); read && read->asDictionary())
        held = *read->asDictionary();
    for (const auto& [key, value] : held) {
        (void)defaults.boolValue(key);
        (void)defaults.integerValue(key);
        (void)defaults.doubleValue(key);
        (void)defaults.stringValue(key);
        (void)defaults.dataValue(key);
        (void)defaults.value(key);
    }

    defaults.setString("fuzz_changed", "yes");
    require(defaults.synchronize());
    auto reread = decodePropertyList(saved);
    require(reread.ok() && reread->asDictionary());
    const PropertyList::Dictionary& written = *reread->asDictionary();
    require(written.at("fuzz_changed") == PropertyList("yes"));
    // Compared as encoded bytes: a NaN read from the file is not equal to
    // itself, though it is the same value.
    for (const auto& [key, value] : written) {
        const auto inMemory = defaults.value(key);
        require(inMemory.has_value());
        require(*encodeBinaryPropertyList(PropertyList::Array{*inMemory})
                == *encodeBinaryPropertyList(PropertyList::Array{value}));
    }
    return 0;
}
