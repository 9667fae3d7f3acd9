// The README's list of the files a new GPU theme touches is the list of the
// files that name the magnetic theme, its example: every file of the list
// names it, and every source, resource, tool, script or CMake file that names
// it outside a comment is on the list. A list that drifts from the tree sends
// the next theme's author to files that hold nothing of a theme and past
// files that do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path root = HALCYONITE_SOURCE_DIR;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The README's section, from its first line to the blank line after it.
std::string themeSection()
{
    const std::string readme = readAll(root / "README.md");
    const auto start = readme.find("Adding a GPU theme means");
    if (start == std::string::npos)
        return {};
    const auto end = readme.find("\n\n", start);
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The file names in backticks: a name with an extension or a path; the
// placeholders (`<Theme>PanelModel`) and test names are prose.
std::vector<std::string> listedNames(const std::string& section)
{
    std::vector<std::string> names;
    for (std::size_t open = section.find('`'); open != std::string::npos;) {
        const std::size_t close = section.find('`', open + 1);
        if (close == std::string::npos)
            break;
        const std::string token = section.substr(open + 1, close - open - 1);
        const std::string last = token.substr(token.rfind('/') == std::string::npos ? 0 : token.rfind('/') + 1);
        if (token.find_first_of("< \n") == std::string::npos && last.find('.') != std::string::npos)
            names.push_back(token);
        open = section.find('`', close + 1);
    }
    return names;
}

// Every file a theme could live in: the sources, resources, tools, scripts
// and CMake files (tests, benchmarks and documents only follow them).
std::vector<fs::path> sourceFiles()
{
    std::vector<fs::path> files{"CMakeLists.txt"};
    for (const char* folder : {"src", "resources", "tools", "scripts", "cmake"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), root));
    std::sort(files.begin(), files.end());
    return files;
}

// Whether a text file names the theme outside its comments (a shader that
// says "the helpers are magnetic.glsl's own" does not). Binary files (the
// pictures, the starter scenes' property list) are made by the tools listed.
bool namesTheTheme(const fs::path& file)
{
    const std::string text = readAll(root / file);
    if (text.find('\0') != std::string::npos)
        return false;
    const std::string name = file.filename().string();
    const bool hashComments = name == "CMakeLists.txt" || file.extension() == ".cmake" || file.extension() == ".sh"
        || file.extension() == ".py";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t comment = line.find(hashComments ? "#" : "//");
        if (lower(line.substr(0, comment)).find("magnetic") != std::string::npos)
            return true;
    }
    return false;
}

TEST(ReadmeThemeFiles, TheListIsTheFilesThatNameTheExampleTheme)
{
    const std::string section = themeSection();
    ASSERT_FALSE(section.empty()) << "README.md has no \"Adding a GPU theme means\" section";

    const std::vector<fs::path> files = sourceFiles();
    std::set<fs::path> listed;
    for (const std::string& name : listedNames(section)) {
        if (name.find('/') != std::string::npos) {
            EXPECT_TRUE(fs::is_regular_file(root / name)) << name << " is on the list but not in the tree";
            listed.insert(name);
            continue;
        }
        std::vector<fs::path> found;
        std::copy_if(files.begin(), files.end(), std::back_inserter(found),
                     [&name](const fs::path& file) { return file.filename() == name; });
        EXPECT_EQ(found.size(), 1u) << name << " names " << found.size()
                                    << " files: give its folder on the list to tell which";
        listed.insert(found.begin(), found.end());
    }

    std::set<fs::path> naming;
    std::copy_if(files.begin(), files.end(), std::inserter(naming, naming.end()), namesTheTheme);
    EXPECT_GT(naming.size(), 20u) << "too few files name the magnetic theme: the scan missed the tree";

    for (const fs::path& file : naming)
        EXPECT_TRUE(listed.contains(file)) << file.string() << " names the magnetic theme but is not on the list";
    for (const fs::path& file : listed)
        EXPECT_TRUE(naming.contains(file)) << file.string() << " is on the list but names no theme";
}

} // namespace
