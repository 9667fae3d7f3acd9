// Dependencies point one way: platform ← settings ← (scenes, weather) ←
// render ← themes ← engine ← ui/controls ← (ui/pickers, ui/gizmos, artwork,
// feedback) ← (ui/panels, ui/main) ← app. Every `#include "folder/..."` and
// every QML `import Halcyonite...` under src/ is read, and a file that reaches
// a folder above its own is named with its line, so a layer that starts
// leaning on the one above it is caught at the first include or import, not
// when the link order happens to break.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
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
// Inside ui/ the generic controls come first; the pickers and the theme
// gizmos are built from them (only the gizmos reach the engine's overlays);
// the theme panels and the main window stand on all three and on the
// artwork and feedback views, which use the controls alone.
constexpr Layer layers[] = {
    {"platform", 0}, // with platform/gpu and platform/web
    {"settings", 1},
    {"scenes", 2},
    {"weather", 2},
    {"render", 3},
    {"themes", 4},
    {"engine", 5}, // with engine/overlays
    // ui/ holds only its rooms; one not listed takes the controls' place,
    // so it reaches nothing above them until it is given its own.
    {"ui", 6},
    {"ui/controls", 6},
    {"ui/pickers", 7},
    {"ui/gizmos", 7},
    {"artwork", 7},
    {"feedback", 7},
    {"ui/panels", 8},
    {"ui/main", 8},
    {"app", 9},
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

const std::regex& ourInclude()
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z_]+/[^"]+)")re");
    return include;
}

// A header and the source of the same name are one unit ("engine/Renderer"):
// what either includes, the unit depends on.
std::string unitOf(const std::string& relativePath)
{
    return relativePath.substr(0, relativePath.rfind('.'));
}

using UnitGraph = std::map<std::string, std::set<std::string>>;

UnitGraph unitGraph()
{
    UnitGraph graph;
    for (const fs::path& file : sourceFiles()) {
        const std::string unit = unitOf(fs::relative(file, sourceRoot()).generic_string());
        std::set<std::string>& uses = graph[unit];
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (std::regex_search(line, match, ourInclude()) && rankOf(match[1]) && unitOf(match[1]) != unit)
                uses.insert(unitOf(match[1]));
        }
    }
    return graph;
}

// The groups of units that reach each other through their includes (Tarjan's
// strongly connected components), only those of more than one unit.
std::vector<std::vector<std::string>> includeLoops(const UnitGraph& graph)
{
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> loops;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& unit) {
        index[unit] = low[unit] = next++;
        stack.push_back(unit);
        onStack.insert(unit);
        const auto uses = graph.find(unit);
        if (uses != graph.end())
            for (const std::string& used : uses->second) {
                if (!index.count(used)) {
                    visit(used);
                    low[unit] = std::min(low[unit], low[used]);
                } else if (onStack.count(used)) {
                    low[unit] = std::min(low[unit], index[used]);
                }
            }
        if (low[unit] != index[unit])
            return;
        std::vector<std::string> group;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            group.push_back(member);
        } while (member != unit);
        if (group.size() > 1)
            loops.push_back(group);
    };
    for (const auto& [unit, uses] : graph)
        if (!index.count(unit))
            visit(unit);
    return loops;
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
    EXPECT_LT(*rankOf("engine/Renderer.h"), *rankOf("ui/controls/X.h"));
    EXPECT_LT(*rankOf("ui/controls/X.h"), *rankOf("ui/pickers/X.h"));
    EXPECT_EQ(*rankOf("ui/pickers/X.h"), *rankOf("ui/gizmos/X.h"));
    EXPECT_LT(*rankOf("ui/controls/X.h"), *rankOf("feedback/X.h"));
    EXPECT_EQ(*rankOf("artwork/X.h"), *rankOf("feedback/X.h"));
    EXPECT_LT(*rankOf("ui/gizmos/X.h"), *rankOf("ui/panels/X.h"));
    EXPECT_LT(*rankOf("artwork/X.h"), *rankOf("ui/main/X.h"));
    EXPECT_EQ(*rankOf("ui/panels/X.h"), *rankOf("ui/main/X.h"));
    EXPECT_LT(*rankOf("ui/main/X.h"), *rankOf("app/MainWindow.h"));
    EXPECT_FALSE(rankOf("elsewhere/X.h"));
}

TEST(IncludeOrder, NoFolderIncludesOneAboveIt)
{
    const std::regex& include = ourInclude();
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

namespace {

// The folder of each QML module, from the URI its CMake list declares
// ("URI Halcyonite.Controls" in ui/controls/CMakeLists.txt).
std::map<std::string, std::string> qmlModuleFolders()
{
    static const std::regex uri(R"re(^\s*URI\s+([A-Za-z.]+))re");
    std::map<std::string, std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot())) {
        if (entry.path().filename() != "CMakeLists.txt")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (std::regex_search(line, match, uri))
                folders[match[1]] = fs::relative(entry.path().parent_path(), sourceRoot()).generic_string() + "/";
        }
    }
    return folders;
}

} // namespace

// Most of the views are QML: a control that imports the pickers' module
// leans on the room above it as surely as an include would.
TEST(IncludeOrder, NoQmlFileImportsAModuleAboveIt)
{
    const std::map<std::string, std::string> folders = qmlModuleFolders();
    ASSERT_GE(folders.size(), 5u) << "the QML modules were not found under " << sourceRoot();
    static const std::regex import(R"re(^\s*import\s+(Halcyonite(\.[A-Za-z]+)+))re");
    int imports = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".qml")
            continue;
        const std::string relative = fs::relative(entry.path(), sourceRoot()).generic_string();
        const std::optional<int> own = rankOf(relative);
        ASSERT_TRUE(own) << "src/" << relative << " is in no layer";
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, import))
                continue;
            ++imports;
            const auto module = folders.find(match[1]);
            if (module == folders.end()) {
                ADD_FAILURE() << "src/" << relative << ":" << number << " imports " << match[1]
                              << ", which no CMake list under src/ declares";
                continue;
            }
            EXPECT_LE(*rankOf(module->second), *own) << "src/" << relative << ":" << number << " imports " << match[1]
                                                     << " (src/" << module->second << "), a folder above its own";
        }
    }
    EXPECT_GT(imports, 100) << "the import lines were not read";
}

// Inside a folder the order is the units' own: a unit that reaches itself
// through others (A's source includes B, B's header includes A) is a loop
// no reader can start from.
//
// The loops that stay are a family's base or owner whose source makes or
// reaches the members declared against its own header (the property list
// coding picks its reader, the wallpaper client picks the desktop's, a
// command buffer hands out its encoders). Each is listed whole; a new loop,
// or a listed one that is gone, fails here, so the list stays true.
TEST(IncludeOrder, NoUnitReachesItselfThroughItsIncludes)
{
    const std::set<std::set<std::string>> familiesThatStay{
        {"platform/PropertyListCoding", "platform/PropertyListXmlReader", "platform/PropertyListBinaryReader"},
        {"platform/DesktopWallpaperClient", "platform/GSettingsWallpaperClient", "platform/PlasmaWallpaperClient",
         "platform/XRootWallpaperClient", "platform/XfconfWallpaperClient"},
        {"platform/gpu/CommandBuffer", "platform/gpu/CommandEncoder", "platform/gpu/CommandQueue",
         "platform/gpu/BlitCommandEncoder", "platform/gpu/ComputeCommandEncoder", "platform/gpu/RenderCommandEncoder"},
        {"platform/gpu/DeviceCore", "platform/gpu/SharedFence"},
        {"platform/gpu/Drawable", "platform/gpu/DrawableLayer"},
        {"engine/FrameTimer", "engine/FrameLoopTickSource"},
        {"weather/OpenMeteoWeatherClient", "weather/ForecastFetch"},
        {"artwork/FolderAssignmentStore", "artwork/FolderIconLeftovers"},
    };
    std::set<std::set<std::string>> found;
    for (const std::vector<std::string>& loop : includeLoops(unitGraph())) {
        const std::set<std::string> units(loop.begin(), loop.end());
        found.insert(units);
        if (familiesThatStay.count(units))
            continue;
        std::string names;
        for (const std::string& unit : units)
            names += " src/" + unit;
        ADD_FAILURE() << "these units include each other in a loop:" << names;
    }
    for (const std::set<std::string>& family : familiesThatStay)
        EXPECT_TRUE(found.count(family)) << "the loop of src/" << *family.begin()
                                         << " is gone or changed: take it off the list";
}

TEST(IncludeOrder, TheLoopCheckFindsALoopAndNothingElse)
{
    const UnitGraph graph{
        {"engine/A", {"engine/B"}},
        {"engine/B", {"engine/C"}},
        {"engine/C", {"engine/A"}},
        {"engine/D", {"engine/A"}},
    };
    const auto loops = includeLoops(graph);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(std::set<std::string>(loops[0].begin(), loops[0].end()),
              (std::set<std::string>{"engine/A", "engine/B", "engine/C"}));
    EXPECT_TRUE(includeLoops({{"engine/A", {"engine/B"}}, {"engine/B", {}}}).empty());
}
