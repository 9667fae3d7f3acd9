// Encoding and decoding property lists the size of a settings file and of a
// scene library with a few hundred scenes.

#include "platform/PropertyListCoding.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using halcyonite::platform::decodePropertyList;
using halcyonite::platform::encodeBinaryPropertyList;
using halcyonite::platform::PropertyList;

// The index keeps scenes distinct: in scene 3, parameter_8 is 8 * 0.125 + 3 = 4.0, and the id ends
// in 100000000003, so its last group stays twelve digits long.
PropertyList scene(int index)
{
    PropertyList::Dictionary numbers;
    for (int i = 0; i < 50; ++i)
        numbers.emplace("parameter_" + std::to_string(i), i * 0.125 + index);
    return PropertyList::Dictionary{
        {"id", "00000000-0000-0000-0000-" + std::to_string(100000000000 + index)},
        {"name", "Scene " + std::to_string(index)},
        {"createdAt", PropertyList::Date{700000000.0 + index}},
        {"payload", PropertyList::Dictionary{{"themeRawValue", "tide"}, {"numbers", numbers}}},
    };
}

PropertyList library(int scenes)
{
    PropertyList::Array array;
    for (int i = 0; i < scenes; ++i)
        array.push_back(scene(i));
    return PropertyList::Dictionary{{"scenes", array}};
}

void Encode(benchmark::State& state)
{
    // Built before the timed loop, so only the encoding is measured, not the building of the
    // scenes.
    const PropertyList value = library(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeBinaryPropertyList(value));
}

void Decode(benchmark::State& state)
{
    // Encoded once ahead of the loop; every iteration decodes these same bytes.
    const auto bytes = *encodeBinaryPropertyList(library(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePropertyList(bytes));
    // Total input over all iterations, from which the library reports decoding throughput in bytes
    // a second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The argument reaches state.range(0) as the number of scenes: one, then 300.
BENCHMARK(Encode)->Arg(1)->Arg(300);
BENCHMARK(Decode)->Arg(1)->Arg(300);

} // namespace

BENCHMARK_MAIN();
