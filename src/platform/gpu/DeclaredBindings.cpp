/*
 * Asks a linked GL program which binding points it uses and turns the answer into the list the
 * replay walks at each dispatch or draw. The first step gathers one 32-bit mask each for uniform
 * blocks, storage blocks, samplers and images, with bit n standing for point n. The second step
 * splits those masks by stage and maps each point back to the encoder's index.
 */
#include "platform/gpu/DeclaredBindings.h"

#include <epoxy/gl.h>

#include <array>
#include <utility>

namespace halcyonite::gpu {

namespace {

enum class UniformKind { other, sampler, image };

// A type not listed here counts as other, so its unit is not noted and the replay binds nothing
// for it.
UniformKind kindOf(GLenum type)
{
    switch (type) {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_1D_ARRAY:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_BUFFER:
    case GL_SAMPLER_2D_RECT:
    case GL_SAMPLER_2D_MULTISAMPLE:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_CUBE_MAP_ARRAY:
    case GL_INT_SAMPLER_1D:
    case GL_INT_SAMPLER_2D:
    case GL_INT_SAMPLER_3D:
    case GL_INT_SAMPLER_CUBE:
    case GL_INT_SAMPLER_2D_ARRAY:
    case GL_INT_SAMPLER_BUFFER:
    case GL_UNSIGNED_INT_SAMPLER_1D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_BUFFER: return UniformKind::sampler;
    case GL_IMAGE_1D:
    case GL_IMAGE_2D:
    case GL_IMAGE_3D:
    case GL_IMAGE_CUBE:
    case GL_IMAGE_1D_ARRAY:
    case GL_IMAGE_2D_ARRAY:
    case GL_IMAGE_BUFFER:
    case GL_IMAGE_2D_RECT:
    case GL_INT_IMAGE_1D:
    case GL_INT_IMAGE_2D:
    case GL_INT_IMAGE_3D:
    case GL_INT_IMAGE_2D_ARRAY:
    case GL_INT_IMAGE_BUFFER:
    case GL_UNSIGNED_INT_IMAGE_1D:
    case GL_UNSIGNED_INT_IMAGE_2D:
    case GL_UNSIGNED_INT_IMAGE_3D:
    case GL_UNSIGNED_INT_IMAGE_2D_ARRAY:
    case GL_UNSIGNED_INT_IMAGE_BUFFER: return UniformKind::image;
    default: return UniformKind::other;
    }
}

void set(uint32_t& bits, GLint point)
{
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so points
    // outside the mask are dropped.
    if (point >= 0 && point < 32)
        bits |= 1u << point;
}

uint32_t blockBindings(GLuint program, GLenum interface)
{
    uint32_t bits = 0;
    GLint count = 0;
    glGetProgramInterfaceiv(program, interface, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLenum property = GL_BUFFER_BINDING;
        // Stays -1 if the query writes nothing, and set then ignores it.
        GLint point = -1;
        glGetProgramResourceiv(program, interface, static_cast<GLuint>(i), 1, &property, 1, nullptr, &point);
        set(bits, point);
    }
    return bits;
}

} // namespace

DeclaredBindings DeclaredBindings::of(uint32_t program)
{
    DeclaredBindings declared;
    if (program == 0)
        return declared;
    declared.uniformBlocks = blockBindings(program, GL_UNIFORM_BLOCK);
    declared.storageBlocks = blockBindings(program, GL_SHADER_STORAGE_BLOCK);
    GLint count = 0;
    glGetProgramInterfaceiv(program, GL_UNIFORM, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
        // GL writes the values in the order of the properties: type, location, array size, block
        // index.
        const std::array<GLenum, 4> properties{GL_TYPE, GL_LOCATION, GL_ARRAY_SIZE, GL_BLOCK_INDEX};
        std::array<GLint, 4> values{};
        glGetProgramResourceiv(program, GL_UNIFORM, static_cast<GLuint>(i), properties.size(), properties.data(),
                               values.size(), nullptr, values.data());
        const UniformKind kind = kindOf(static_cast<GLenum>(values[0]));
        // Members of a uniform or storage block have no location and a block index other than -1;
        // only uniforms outside blocks can hold a texture or image unit.
        if (kind == UniformKind::other || values[1] < 0 || values[3] != -1)
            continue;
        // An opaque uniform's value is its unit; an array takes one unit per element.
        std::array<GLint, 32> units{};
        // Kept within 1 to 32, the size of units, so the loops below cannot run past it.
        const GLint elements = values[2] < 1 ? 1 : (values[2] > 32 ? 32 : values[2]);
        glGetUniformiv(program, values[1], units.data());
        // Array elements have consecutive locations, but their units need not be consecutive, so
        // each is read. An array of 3 at location 5 is read at 5, 6 and 7; units 2, 3 and 6 set
        // bits 0x4c.
        for (GLint element = 1; element < elements; ++element)
            glGetUniformiv(program, values[1] + element, &units[static_cast<size_t>(element)]);
        // GL numbers texture units and image units separately, so the same number may be set in
        // both masks.
        uint32_t& bits = kind == UniformKind::sampler ? declared.samplers : declared.images;
        for (GLint element = 0; element < elements; ++element)
            set(bits, units[static_cast<size_t>(element)]);
    }
    return declared;
}

std::vector<DeclaredPoint> declaredPoints(const DeclaredBindings& declared, std::initializer_list<Stage> stages)
{
    std::vector<DeclaredPoint> points;
    for (const Stage stage : stages) {
        // A stage's buffers and textures start at the same point (BindingSlots.h).
        static_assert(glBufferBinding(Stage::vertex, 0) == glTextureUnit(Stage::vertex, 0)
                      && glBufferBinding(Stage::fragment, 0) == glTextureUnit(Stage::fragment, 0));
        // The stage's index 0 lies at this point, so an index is the point minus first.
        const uint32_t first = glBufferBinding(stage, 0);
        const std::array<std::pair<DeclaredPoint::Kind, uint32_t>, 4> kinds{
            {{DeclaredPoint::Kind::storageBlock, declared.storageBlocks},
             {DeclaredPoint::Kind::uniformBlock, declared.uniformBlocks},
             {DeclaredPoint::Kind::sampler, declared.samplers},
             {DeclaredPoint::Kind::image, declared.images}}};
        // One index can give several entries, such as a storage block and a sampler, because
        // buffers and textures share the numbering. Points outside the stage's range are left out.
        // The casts lose nothing, as a mask has only 32 points.
        for (const auto& [kind, bits] : kinds)
            for (uint32_t index = 0; index < kMaxBindingIndex; ++index)
                if (DeclaredBindings::has(bits, first + index))
                    points.push_back({kind, stage, static_cast<uint8_t>(index), static_cast<uint8_t>(first + index)});
    }
    return points;
}

} // namespace halcyonite::gpu
