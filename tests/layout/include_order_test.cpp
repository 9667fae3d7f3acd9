// Dependencies point one way: platform ← settings ← (scenes, weather) ←
// render ← themes ← engine ← ui ← app. Every `#include "folder/..."` under
// src/ is read, and a file that includes a header from a folder above its own
// is named with its line, so a layer that starts leaning on the one above it
// is caught at the first include, not when the link order happens to break.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder's place in the order; sub-folders take their parent's place
// unless they are listed themselves. Folders at one place may include each
// other.
struct Layer {
    const char* folder;
    int rank;
};
constexpr Layer layers[] = {
    {"platform", 0}, // with platform/gpu and platform/web
    {"settings", 1},
    {"scenes", 2},   {"weather", 2},
    {"render", 3},
    {"themes", 4},
    {"engine", 5},   // with engine/overlays
    {"ui", 6},       {"artwork", 6}, {"feedback", 6},
    {"app", 7},
};

// The rank of a path relative to src/ ("engine/overlays/X.h"): the longest
// listed folder it lies in.
std::optional<int> rankOf(const std::string& path)
{
    std::optional<int> rank;
    std::size_t matched = 0;
    for (const Layer& layer : layers) {
        const std::string folder = std::string(layer.folder) + "/";
        if (path.rfind(folder, 0) == 0 && folder.size() > matched) {
            rank = layer.rank;
            matched = folder.size();
        }
    }
    return rank;
}

fs::path sourceRoot()
{
    return fs::path(HALCYONITE_SOURCE_DIR) / "src";
}

std::vector<fs::path> sourceFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot())) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    return files;
}

} // namespace

TEST(IncludeOrder, EveryFolderUnderSrcHasAPlace)
{
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot()))
        if (entry.is_directory()) {
            const std::string folder = fs::relative(entry.path(), sourceRoot()).generic_string() + "/";
            EXPECT_TRUE(rankOf(folder)) << "src/" << folder << " is in no layer: give it its place here";
        }
}

TEST(IncludeOrder, PlacesFollowTheOrder)
{
    EXPECT_LT(*rankOf("platform/gpu/Device.h"), *rankOf("settings/SettingsStore.h"));
    EXPECT_EQ(*rankOf("scenes/SceneRecord.h"), *rankOf("weather/WeatherClient.h"));
    EXPECT_LT(*rankOf("weather/WeatherClient.h"), *rankOf("render/SimulationUniforms.h"));
    EXPECT_LT(*rankOf("render/SimulationUniforms.h"), *rankOf("themes/ThemeEngine.h"));
    EXPECT_LT(*rankOf("themes/ThemeEngine.h"), *rankOf("engine/overlays/TickerOverlay.h"));
    EXPECT_LT(*rankOf("engine/Renderer.h"), *rankOf("ui/components/X.h"));
    EXPECT_EQ(*rankOf("ui/panels/X.h"), *rankOf("feedback/X.h"));
    EXPECT_LT(*rankOf("artwork/X.h"), *rankOf("app/MainWindow.h"));
    EXPECT_FALSE(rankOf("elsewhere/X.h"));
}

TEST(IncludeOrder, NoFolderIncludesOneAboveIt)
{
    const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z_]+/[^"]+)")re");
    std::vector<fs::path> files = sourceFiles();
    ASSERT_GT(files.size(), 100u) << "the sources were not found under " << sourceRoot();
    int includes = 0;
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, sourceRoot()).generic_string();
        const std::optional<int> own = rankOf(relative);
        ASSERT_TRUE(own) << "src/" << relative << " is in no layer";
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            ++includes;
            const std::string target = match[1];
            const std::optional<int> theirs = rankOf(target);
            if (!theirs)
                continue; // not one of ours (a generated or third-party header)
            EXPECT_LE(*theirs, *own) << "src/" << relative << ":" << number << " includes \"" << target
                                     << "\", a folder above its own";
        }
    }
    EXPECT_GT(includes, 500) << "the include lines were not read";
}
