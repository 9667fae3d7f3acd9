#pragma once

#include <string>
#include <vector>

#include "platform/gpu/Geometry.h"

namespace halcyonite::gpu {

// One GLSL file of a library: its name (for messages and lookups of shared
// sections) and its text.
struct ShaderSource {
    std::string name;
    std::string text;
};

enum class FunctionStage { compute, vertex, fragment };

// One named function cut out of its file, ready to compile: the complete
// GLSL text starting with #version, the layer's prelude for its stage, the
// file's prelude, the included shared sections and the function body, with
// #line directives so compile errors point at the original file and line.
struct FunctionSource {
    std::string name;
    FunctionStage stage = FunctionStage::compute;
    Size threadsPerThreadgroup; // compute: the local_size of the marker
    std::string fileName;
    int line = 0; // the marker's line in its file
    std::string text;
    std::vector<std::string> sourceNames; // GLSL source-string number n - 1 -> file name
};

// Line numbers in the assembled text: line L of file n (counting files from
// 1) is numbered n * kLinesPerSourceFile + L, so a compile log names the file
// even on drivers that drop the source number; decodeCompileLog turns such
// positions back into "file.glsl:L".
inline constexpr long kLinesPerSourceFile = 100000;

// Cuts every file into its functions (the convention is described at the top
// of Library.h). Throws Error(invalidSource) naming file and line for an
// unknown marker, a bad local size, a duplicate name or an unknown include.
std::vector<FunctionSource> parseShaderSections(const std::vector<ShaderSource>& files);

const char* functionStageName(FunctionStage stage);

// Rewrites the positions in a GL info log ("0:100005(14)" from Mesa,
// "0(100005)" from others) as "file.glsl:5(14)" / "file.glsl:5".
std::string decodeCompileLog(const std::string& log, const std::vector<std::string>& sourceNames);

} // namespace halcyonite::gpu
