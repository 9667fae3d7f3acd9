/*
 * Turns a quality preset into fixed bit rate, buffer and resolution limits.
 */
#include "engine/VideoQualityPresets.h"

namespace halcyonite {

VideoQualitySettings videoQualitySettings(VideoQualityPreset preset)
{
    switch (preset) {
    case VideoQualityPreset::performance: return {3'000'000, 2.0, {1280, 720}};
    case VideoQualityPreset::balanced: return {8'000'000, 4.0, {1920, 1080}};
    case VideoQualityPreset::high: return {14'000'000, 6.0, {2560, 1440}};
    case VideoQualityPreset::ultra: return {24'000'000, 8.0, {3840, 2160}};
    }
    // Reached only by a value outside the enumerators, which gets the balanced settings; the call
    // ends there because balanced has its own case.
    return videoQualitySettings(VideoQualityPreset::balanced);
}

} // namespace halcyonite
