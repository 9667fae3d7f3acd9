#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/DeclaredBindings.h"
#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/ShaderSections.h"

namespace halcyonite::gpu {

// The shader library: GLSL files, several named functions per file.
//
// The engine names its GPU functions ("clear_decay", "contour_vertex") and
// the library finds them among its files. The default library is every
// *.glsl file in resources/shaders/, compiled into the binary under
// ":/shaders/"; tests and tools build one from explicit sources or a folder.
//
// A file is cut into sections by marker lines that start with `//@`:
//
//     // field.glsl - the field kernels        <- the file's prelude: every
//     //@include uniforms                         line before the first marker
//     const float kDecay = 0.96;                  goes into each function of
//                                                 this file
//     //@compute clear_decay local_size(8, 8)  <- one compute function: its
//     layout(binding = HL_TEXTURE(0), r16f)       body runs to the next marker
//         uniform image2D windowInfluence;        and defines main()
//     void main() {
//         if (HL_THREAD_OUTSIDE_GRID) return;
//         ...
//     }
//
//     //@vertex contour_vertex                 <- vertex and fragment functions
//     //@fragment contour_fragment                take no local_size
//
//     //@shared uniforms                       <- a named shared section: any
//     layout(std430, binding = HL_BUFFER(0))      file may `//@include uniforms`
//         readonly buffer Uniforms { ... };       (also from inside a function)
//
// What the library writes in front of each function, so a file never does:
// `#version 450 core`; for compute the `layout(local_size_...) in;` of its
// marker, `uniform uvec3 hl_ThreadGrid` (the thread count the encoder asked
// for) and HL_THREAD_OUTSIDE_GRID (true for the extra threads of rounded-up
// groups: GL has no partial groups, so every kernel checks it or the texture
// size); for vertex functions the `gl_PerVertex` block; and for every stage
// HL_BUFFER(n) and HL_TEXTURE(n), the GL binding of the encoder's index n in
// that stage (setFragmentBytes(..., 0) -> `binding = HL_BUFFER(0)` in the
// fragment function). A function declares whichever block suits it for a
// buffer or bytes index (storage or uniform), and a sampler or an image for
// a compute texture index; the index is bound as what the function declares
// (see DeclaredBindings). Also defined: HL_COMPUTE, HL_VERTEX or HL_FRAGMENT.
//
// Each function is compiled as its own separable program on first use (when
// a pipeline is made from it) and kept; compile errors carry the GL info log
// and name the file and line of each message.
class Function {
public:
    Function(std::shared_ptr<DeviceCore> core, FunctionSource source);
    Function(const Function&) = delete;
    Function& operator=(const Function&) = delete;

    const std::string& name() const { return source_.name; }
    FunctionStage stage() const { return source_.stage; }
    Size threadsPerThreadgroup() const { return source_.threadsPerThreadgroup; }
    const std::string& fileName() const { return source_.fileName; }
    // The complete GLSL handed to the compiler.
    const std::string& source() const { return source_.text; }

    // The linked separable program, made on first call (render thread).
    // Throws Error(compileFailed / linkFailed) with the info log. The null
    // device compiles nothing and returns 0.
    uint32_t program();
    bool isCompiled() const { return compiled_; }
    // What the compiled program reads, by binding point (none before it is
    // compiled, and on the null device).
    const DeclaredBindings& declaredBindings() const { return declared_; }

private:
    std::shared_ptr<DeviceCore> core_;
    FunctionSource source_;
    GlHandle program_;
    bool compiled_ = false;
    DeclaredBindings declared_;
};

class Library {
public:
    // Throws Error(invalidSource) when the sections cannot be read.
    Library(std::shared_ptr<DeviceCore> core, const std::vector<ShaderSource>& files);

    // The function of that name, or null when the library has none (the
    // caller reports the missing name in its own words).
    std::shared_ptr<Function> makeFunction(std::string_view name) const;
    // The function of that name; throws Error(missingFunction) with
    // "Missing GPU function: <name>" when there is none.
    std::shared_ptr<Function> function(std::string_view name) const;
    std::vector<std::string> functionNames() const;

    // Every *.glsl file of a folder, sorted by name; ":/shaders" reads the
    // compiled-in resources. Throws Error(invalidSource) when a file cannot
    // be read.
    static std::vector<ShaderSource> readFolder(const std::string& folder);

private:
    std::map<std::string, std::shared_ptr<Function>, std::less<>> functions_;
};

} // namespace halcyonite::gpu
