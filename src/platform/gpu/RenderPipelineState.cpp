/*
 * Joins a vertex and a fragment function into one GL program pipeline. The constructor checks the
 * stages, has both functions compiled, compares their interfaces, and only then makes the pipeline
 * object and merges what the two programs read. The pipeline object belongs to one context, so
 * glProgramPipeline makes it again when the handle is no longer live, while the programs stay with
 * their functions.
 */
#include "platform/gpu/RenderPipelineState.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <set>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

namespace {

void requireStage(const std::shared_ptr<Function>& function, FunctionStage stage, const char* role)
{
    if (!function)
        throw Error(ErrorCode::invalidUsage, fmt::format("A render pipeline needs a {} function", role));
    if (function->stage() != stage)
        throw Error(ErrorCode::invalidUsage,
                    fmt::format("'{}' is a {} function, not a {} function", function->name(),
                                functionStageName(function->stage()), role));
}

std::set<std::string> interfaceNames(GLuint program, GLenum interface)
{
    std::set<std::string> names;
    GLint count = 0;
    glGetProgramInterfaceiv(program, interface, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
        // GL cuts a name to fit the buffer, terminating zero included, so at most 255 characters
        // are compared.
        char name[256] = {};
        glGetProgramResourceName(program, interface, static_cast<GLuint>(i), sizeof name, nullptr, name);
        // Built-in variables are left out: a fragment function may read gl_FragCoord, which no
        // vertex function writes.
        if (std::string_view(name).rfind("gl_", 0) != 0)
            names.insert(name);
    }
    return names;
}

// Separable programs are matched at draw time, and a fragment input with no
// vertex output reads garbage rather than failing; catch that here.
void checkInterface(const Function& vertex, GLuint vertexProgram, const Function& fragment, GLuint fragmentProgram)
{
    // The check runs one way and by name: an output the fragment function does not read is
    // accepted.
    const auto outputs = interfaceNames(vertexProgram, GL_PROGRAM_OUTPUT);
    for (const std::string& input : interfaceNames(fragmentProgram, GL_PROGRAM_INPUT))
        if (!outputs.count(input))
            throw Error(ErrorCode::linkFailed,
                        fmt::format("Fragment function '{}' reads '{}', which vertex function '{}' does not write",
                                    fragment.name(), input, vertex.name()));
}

} // namespace

RenderPipelineState::RenderPipelineState(std::shared_ptr<DeviceCore> core, const RenderPipelineDescriptor& descriptor)
    : core_(std::move(core)), descriptor_(descriptor)
{
    // Both checks come first because the label and the program calls below dereference the
    // functions. With no label given, the result is for example "contour_vertex+contour_fragment".
    requireStage(descriptor_.vertexFunction, FunctionStage::vertex, "vertex");
    requireStage(descriptor_.fragmentFunction, FunctionStage::fragment, "fragment");
    label = descriptor_.label.empty() ? descriptor_.vertexFunction->name() + "+" + descriptor_.fragmentFunction->name()
                                      : descriptor_.label;
    const GLuint vertexProgram = descriptor_.vertexFunction->program();
    const GLuint fragmentProgram = descriptor_.fragmentFunction->program();
    // On the null device the handle, the bindings and the points all stay empty, as there is no
    // program to ask.
    if (core_->isNull())
        return;
    checkInterface(*descriptor_.vertexFunction, vertexProgram, *descriptor_.fragmentFunction, fragmentProgram);
    makeProgramPipeline();
    // This is a copy, so merging in the fragment bindings leaves the vertex function's own set
    // unchanged.
    declared_ = descriptor_.vertexFunction->declaredBindings();
    declared_ |= descriptor_.fragmentFunction->declaredBindings();
    points_ = gpu::declaredPoints(declared_, {Stage::vertex, Stage::fragment});
}

uint32_t RenderPipelineState::glProgramPipeline() const
{
    // An empty handle is left alone; only one that was made in a context since replaced is built
    // again. That is why pipeline_ is mutable and this method const.
    if (pipeline_ && !pipeline_.isLive())
        makeProgramPipeline();
    return pipeline_.name();
}

void RenderPipelineState::makeProgramPipeline() const
{
    GLuint pipeline = 0;
    glCreateProgramPipelines(1, &pipeline);
    // The name it replaces, if any, went with the old context.
    pipeline_ = GlHandle(core_, GlObjectKind::programPipeline, pipeline);
    glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, descriptor_.vertexFunction->program());
    glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, descriptor_.fragmentFunction->program());
}

} // namespace halcyonite::gpu
