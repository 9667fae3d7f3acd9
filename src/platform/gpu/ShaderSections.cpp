#include "platform/gpu/ShaderSections.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "platform/gpu/BindingSlots.h"
#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

namespace {

struct Section {
    enum class Kind { prelude, shared, function } kind = Kind::prelude;
    std::string name;
    FunctionStage stage = FunctionStage::compute;
    Size localSize;
    // Index into the list of files given to parseShaderSections, used for messages and #line
    // directives.
    size_t file = 0;
    int markerLine = 0; // 0 for the prelude
    std::vector<std::string> lines;
};

struct ParsedFile {
    Section prelude;
    std::vector<Section> sections;
};

std::string trimmed(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The bound includes text.size() so that text after the last newline counts as a line even
    // when empty: "a\n" gives "a" and "", and an empty file gives one empty line.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Never returns, so callers go on as if their check had passed, for example by using an iterator
// they have just compared with end().
[[noreturn]] void fail(const ShaderSource& file, int line, const std::string& what)
{
    throw Error(ErrorCode::invalidSource, fmt::format("{}:{}: {}", file.name, line, what));
}

const std::regex& markerPattern()
{
    // Groups: 1 the keyword, 2 the name, 3 to 5 the sizes in x, y and z. "//@compute clear_decay
    // local_size(8, 8)" fills 3 and 4 with 8 and leaves 5 unmatched. The pattern is built once, on
    // first use.
    static const std::regex pattern(
        R"(//@(compute|vertex|fragment|shared)\s+([A-Za-z_][A-Za-z0-9_]*)\s*(?:local_size\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?(?:,\s*(\d+)\s*)?\))?\s*)");
    return pattern;
}

const std::regex& includePattern()
{
    static const std::regex pattern(R"(//@include\s+([A-Za-z_][A-Za-z0-9_]*)\s*)");
    return pattern;
}

Section parseMarker(const ShaderSource& file, size_t fileIndex, int lineNumber, const std::string& line)
{
    std::smatch match;
    // The whole line has to match, so stray text after the name or the sizes is an error rather
    // than ignored.
    if (!std::regex_match(line, match, markerPattern()))
        fail(file, lineNumber, fmt::format("cannot read the section marker '{}'", line));
    Section section;
    section.file = fileIndex;
    section.markerLine = lineNumber;
    section.name = match[2];
    const std::string keyword = match[1];
    const bool hasLocalSize = match[3].matched;
    if (keyword == "shared") {
        section.kind = Section::Kind::shared;
    } else {
        section.kind = Section::Kind::function;
        section.stage = keyword == "compute" ? FunctionStage::compute
            : keyword == "vertex"            ? FunctionStage::vertex
                                             : FunctionStage::fragment;
    }
    // The kind is tested too, because a shared section keeps the default stage, which is compute.
    if (section.stage == FunctionStage::compute && section.kind == Section::Kind::function) {
        if (!hasLocalSize)
            fail(file, lineNumber, fmt::format("compute function '{}' needs local_size(x[, y[, z]])", section.name));
        const auto value = [&](int group) {
            // A size left out counts as 1, so local_size(8, 8) becomes 8 x 8 x 1.
            return match[group].matched ? static_cast<uint32_t>(std::stoul(match[group].str())) : 1u;
        };
        section.localSize = Size{value(3), value(4), value(5)};
        // The first factor is widened so the product is formed in 64 bits. 8 x 8 x 1 gives 64 and
        // passes, 32 x 32 x 1 gives exactly 1024 and still passes, 64 x 32 x 1 gives 2048 and
        // fails, as does any size of 0.
        const uint64_t total = uint64_t{section.localSize.width} * section.localSize.height * section.localSize.depth;
        if (total == 0 || total > 1024)
            fail(file, lineNumber, fmt::format("local_size of '{}' must hold 1 to 1024 threads", section.name));
    } else if (hasLocalSize) {
        fail(file, lineNumber, fmt::format("only compute functions take a local_size ('{}')", section.name));
    }
    return section;
}

bool isInclude(const std::string& trimmedLine)
{
    // Tests the prefix only. A misspelt include therefore still counts as one and is reported as a
    // bad include when it is expanded, not as a bad section marker.
    return trimmedLine.rfind("//@include", 0) == 0;
}

ParsedFile parseFile(const ShaderSource& file, size_t fileIndex)
{
    ParsedFile parsed;
    parsed.prelude.file = fileIndex;
    Section* current = &parsed.prelude;
    const auto lines = splitLines(file.text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const std::string line = trimmed(lines[i]);
        if (line.rfind("//@", 0) == 0 && !isInclude(line)) {
            parsed.sections.push_back(parseMarker(file, fileIndex, lineNumber, line));
            // push_back may move the sections, so current is taken afresh after each one and is
            // never used across the next.
            current = &parsed.sections.back();
            continue;
        }
        if (line.rfind("#version", 0) == 0)
            fail(file, lineNumber, "the library writes #version itself; remove this line");
        // The untrimmed line is stored, so columns in compile messages fit the file. Include lines
        // are stored as well, which keeps one entry per file line for the numbering.
        current->lines.push_back(lines[i]);
    }
    return parsed;
}

std::string stagePrelude(const Section& function)
{
    // GLSL wants #version ahead of everything but comments and blank space, so this text has to
    // open the shader.
    std::string text = "#version 450 core\n";
    switch (function.stage) {
    case FunctionStage::compute:
        // The macros add n to the binding of index 0, so the bindings of a stage must be
        // consecutive: were index 0 bound at 8, HL_BUFFER(2) would give 10.
        text +=
            fmt::format("#define HL_COMPUTE 1\n"
                        "#define HL_BUFFER(n) ({0} + (n))\n"
                        "#define HL_TEXTURE(n) ({1} + (n))\n"
                        "layout(local_size_x = {2}, local_size_y = {3}, local_size_z = {4}) in;\n"
                        "uniform uvec3 hl_ThreadGrid;\n"
                        "#define HL_THREAD_OUTSIDE_GRID any(greaterThanEqual(gl_GlobalInvocationID, hl_ThreadGrid))\n",
                        glBufferBinding(Stage::compute, 0), glTextureUnit(Stage::compute, 0), function.localSize.width,
                        function.localSize.height, function.localSize.depth);
        break;
    case FunctionStage::vertex:
        // Separable programs have to redeclare gl_PerVertex when they use its members. The doubled
        // braces are fmt's escape for single ones.
        text += fmt::format("#define HL_VERTEX 1\n"
                            "#define HL_BUFFER(n) ({0} + (n))\n"
                            "#define HL_TEXTURE(n) ({1} + (n))\n"
                            "out gl_PerVertex {{ vec4 gl_Position; float gl_PointSize; }};\n",
                            glBufferBinding(Stage::vertex, 0), glTextureUnit(Stage::vertex, 0));
        break;
    case FunctionStage::fragment:
        text += fmt::format("#define HL_FRAGMENT 1\n"
                            "#define HL_BUFFER(n) ({0} + (n))\n"
                            "#define HL_TEXTURE(n) ({1} + (n))\n",
                            glBufferBinding(Stage::fragment, 0), glTextureUnit(Stage::fragment, 0));
        break;
    }
    return text;
}

// Not every driver reports the source-string number of a #line, so the
// file is also folded into the line number (see kLinesPerSourceFile).
std::string lineDirective(int line, size_t file)
{
    return fmt::format("#line {} {}\n", static_cast<long>(file + 1) * kLinesPerSourceFile + line, file + 1);
}

// Writes sections out with their includes expanded in place. It keeps references only, so the
// files, the shared table and the sections it points to must outlive it.
class Assembler {
public:
    Assembler(const std::vector<ShaderSource>& files, const std::map<std::string, const Section*>& shared)
        : files_(files), shared_(shared)
    {}

    // Appends `section` to `out`, its first line numbered `firstLine`.
    void append(const Section& section, int firstLine, std::string& out, std::vector<std::string>& stack)
    {
        out += lineDirective(firstLine, section.file);
        for (size_t i = 0; i < section.lines.size(); ++i) {
            const std::string line = trimmed(section.lines[i]);
            const int lineNumber = firstLine + static_cast<int>(i);
            if (!isInclude(line)) {
                out += section.lines[i];
                out += '\n';
                continue;
            }
            std::smatch match;
            if (!std::regex_match(line, match, includePattern()))
                fail(files_[section.file], lineNumber, fmt::format("cannot read the include '{}'", line));
            const std::string name = match[1];
            const auto found = shared_.find(name);
            if (found == shared_.end())
                fail(files_[section.file], lineNumber, fmt::format("no shared section named '{}'", name));
            // The stack holds just the shared sections being expanded at the moment. A section
            // that leads back to itself, as in a, b, a, is refused, while including one twice in a
            // row is allowed and repeats its text.
            if (std::find(stack.begin(), stack.end(), name) != stack.end())
                fail(files_[section.file], lineNumber, fmt::format("shared section '{}' includes itself", name));
            stack.push_back(name);
            append(*found->second, found->second->markerLine + 1, out, stack);
            stack.pop_back();
            out += lineDirective(lineNumber + 1, section.file);
        }
    }

private:
    const std::vector<ShaderSource>& files_;
    const std::map<std::string, const Section*>& shared_;
};

} // namespace

const char* functionStageName(FunctionStage stage)
{
    switch (stage) {
    case FunctionStage::compute: return "compute";
    case FunctionStage::vertex: return "vertex";
    case FunctionStage::fragment: return "fragment";
    }
    return "?";
}

std::vector<FunctionSource> parseShaderSections(const std::vector<ShaderSource>& files)
{
    std::vector<ParsedFile> parsed;
    parsed.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        parsed.push_back(parseFile(files[i], i));

    // Both tables hold pointers into parsed, so parsed must not change from here on.
    std::map<std::string, const Section*> shared;
    std::map<std::string, const Section*> functions;
    for (const ParsedFile& file : parsed) {
        for (const Section& section : file.sections) {
            // A shared section and a function may have the same name, but two functions may not,
            // even in different files or stages.
            auto& table = section.kind == Section::Kind::shared ? shared : functions;
            // On a duplicate, emplace keeps the first entry and returns it, which lets the message
            // name both places.
            const auto [it, inserted] = table.emplace(section.name, &section);
            if (!inserted)
                fail(files[section.file], section.markerLine,
                     fmt::format("'{}' is already defined at {}:{}", section.name, files[it->second->file].name,
                                 it->second->markerLine));
        }
    }

    // Each function gets the names of all files, not just its own, because an include can bring in
    // lines from another file.
    std::vector<std::string> sourceNames;
    for (const ShaderSource& file : files)
        sourceNames.push_back(file.name);

    Assembler assembler(files, shared);
    std::vector<FunctionSource> result;
    for (const ParsedFile& file : parsed) {
        for (const Section& section : file.sections) {
            if (section.kind != Section::Kind::function)
                continue;
            FunctionSource function;
            function.name = section.name;
            function.stage = section.stage;
            function.threadsPerThreadgroup = section.localSize;
            function.fileName = files[section.file].name;
            function.line = section.markerLine;
            function.sourceNames = sourceNames;
            function.text = stagePrelude(section);
            std::vector<std::string> stack;
            // The prelude goes before the body so that its constants and includes are declared by
            // the time the body uses them. It is repeated in each function of the file.
            assembler.append(file.prelude, 1, function.text, stack);
            assembler.append(section, section.markerLine + 1, function.text, stack);
            result.push_back(std::move(function));
        }
    }
    return result;
}

std::string decodeCompileLog(const std::string& log, const std::vector<std::string>& sourceNames)
{
    static const std::regex position(R"((\d+)(?::(\d+))?\((\d+)\))");
    std::string result;
    auto cursor = log.cbegin();
    for (std::sregex_iterator it(log.begin(), log.end(), position), end; it != end; ++it) {
        const std::smatch& match = *it;
        // Mesa: source:line(column); others: source(line).
        const bool mesa = match[2].matched;
        // The number before the bracket is the line in Mesa's form, where the bracket holds the
        // column; in the other form the bracket holds the line itself.
        const long line = std::stol(mesa ? match[2].str() : match[3].str());
        const long file = line / kLinesPerSourceFile;
        result.append(cursor, match[0].first);
        // With K lines per file, 2 * K + 12 divides to file 2 with remainder 12 and prints as the
        // second file's name and ":12". A number below K gives file 0 and, like one past the last
        // file, is copied unchanged.
        if (file >= 1 && static_cast<size_t>(file) <= sourceNames.size()) {
            result += fmt::format("{}:{}", sourceNames[static_cast<size_t>(file - 1)], line % kLinesPerSourceFile);
            if (mesa)
                result += fmt::format("({})", match[3].str());
        } else {
            result += match[0].str();
        }
        cursor = match[0].second;
    }
    // Copies what follows the last position, or the whole log when none was found.
    result.append(cursor, log.cend());
    return result;
}

} // namespace halcyonite::gpu
