/*
 * Turns GLSL sections into named GPU functions and compiles each one the first time its program is
 * asked for. The Library constructor sends the files through parseShaderSections and wraps each
 * result in a shared Function, so callers that look up the same name get the same object and share
 * one compile. Function::program makes GL calls unless the device is null, and it sets the program
 * handle and the declared bindings together, so the bindings mean something only after it has
 * succeeded.
 */
#include "platform/gpu/Library.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <QDir>
#include <algorithm>
#include <cstring>
#include <QFile>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

namespace {

GLenum shaderType(FunctionStage stage)
{
    switch (stage) {
    case FunctionStage::compute: return GL_COMPUTE_SHADER;
    case FunctionStage::vertex: return GL_VERTEX_SHADER;
    case FunctionStage::fragment: return GL_FRAGMENT_SHADER;
    }
    return GL_COMPUTE_SHADER;
}

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length and reports 0 when there is no log. Taking at
    // least 1 keeps the buffer non-empty, and the strlen below cuts the zeros off, so a length of
    // 0 ends as an empty string.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

} // namespace

Function::Function(std::shared_ptr<DeviceCore> core, FunctionSource source)
    : core_(std::move(core)), source_(std::move(source))
{}

uint32_t Function::program()
{
    // The null device counts as compiled without touching GL, while program_ is still the empty
    // handle. A compile or link error leaves compiled_ false, so the next call tries again.
    if (compiled_ || core_->isNull()) {
        compiled_ = true;
        return program_.name();
    }
    const GLuint shader = glCreateShader(shaderType(source_.stage));
    const char* text = source_.text.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw Error(ErrorCode::compileFailed,
                    fmt::format("GLSL compile error in {} function '{}' ({}:{}):\n{}", functionStageName(source_.stage),
                                source_.name, source_.fileName, source_.line,
                                decodeCompileLog(log, source_.sourceNames)));
    }
    const GLuint program = glCreateProgram();
    glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
    glAttachShader(program, shader);
    glLinkProgram(program);
    // A shader deleted while still attached is only marked, and would live as long as the program;
    // detaching first frees it now.
    glDetachShader(program, shader);
    glDeleteShader(shader);
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = programLog(program);
        glDeleteProgram(program);
        throw Error(ErrorCode::linkFailed,
                    fmt::format("GLSL link error in {} function '{}' ({}:{}):\n{}", functionStageName(source_.stage),
                                source_.name, source_.fileName, source_.line,
                                decodeCompileLog(log, source_.sourceNames)));
    }
    // The handle takes over the program only after a good link; until then each error path deletes
    // its GL objects by hand.
    program_ = GlHandle(core_, GlObjectKind::program, program);
    declared_ = DeclaredBindings::of(program);
    compiled_ = true;
    return program;
}

Library::Library(std::shared_ptr<DeviceCore> core, const std::vector<ShaderSource>& files)
{
    for (FunctionSource& source : parseShaderSections(files)) {
        // The name is copied out first, because the order in which the arguments of emplace are
        // evaluated is not fixed and source is moved from in one of them.
        std::string name = source.name;
        functions_.emplace(std::move(name), std::make_shared<Function>(core, std::move(source)));
    }
}

std::shared_ptr<Function> Library::makeFunction(std::string_view name) const
{
    const auto found = functions_.find(name);
    return found == functions_.end() ? nullptr : found->second;
}

std::shared_ptr<Function> Library::function(std::string_view name) const
{
    auto function = makeFunction(name);
    if (!function)
        throw Error(ErrorCode::missingFunction, fmt::format("Missing GPU function: {}", name));
    return function;
}

std::vector<std::string> Library::functionNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : functions_)
        names.push_back(entry.first);
    return names;
}

std::vector<ShaderSource> Library::readFolder(const std::string& folder)
{
    const QDir dir(QString::fromStdString(folder));
    std::vector<ShaderSource> sources;
    const auto entries = dir.entryList({QStringLiteral("*.glsl")}, QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        QFile file(dir.filePath(entry));
        if (!file.open(QIODevice::ReadOnly))
            throw Error(ErrorCode::invalidSource,
                        fmt::format("Cannot read shader file {}", file.fileName().toStdString()));
        // Only the bare file name is kept, not the folder, so messages read like field.glsl:12.
        sources.push_back(ShaderSource{entry.toStdString(), file.readAll().toStdString()});
    }
    return sources;
}

} // namespace halcyonite::gpu
