// A process that saves a setting in a loop, for the test that kills it at
// random moments: after every save that returned it prints "saved <n>" (and
// flushes), so the test knows what the file held for certain.
//
//     platform_defaults_save_loop <settings file> <saves>

#include "platform/SettingsFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <settings file> <saves>\n", argv[0]);
        return 2;
    }
    halcyonite::platform::SettingsFile defaults(argv[1], {std::chrono::hours(1), {}});
    const std::int64_t first = defaults.integerValue("counter").value_or(0);
    std::printf("loaded %lld\n", static_cast<long long>(first));
    std::fflush(stdout);

    // Enough bytes that a kill often lands inside a write.
    const std::string padding(256 * 1024, 'p');
    const int saves = std::atoi(argv[2]);
    for (std::int64_t n = first + 1; n <= first + saves; ++n) {
        defaults.setInteger("counter", n);
        defaults.setString("padding", padding + std::to_string(n));
        if (!defaults.synchronize()) {
            std::fprintf(stderr, "save %lld failed\n", static_cast<long long>(n));
            return 4;
        }
        std::printf("saved %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
    return 0;
}
