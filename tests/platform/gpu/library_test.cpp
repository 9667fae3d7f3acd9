// Finding and compiling functions by name on a real GL context.

#include <QFile>

#include "GpuTestSupport.h"

namespace halcyonite::gpu::testing {
namespace {

using ::testing::HasSubstr;

// Finds shader functions by name, builds compute and render pipelines from them on a real device,
// and checks what comes back: names, error codes and texts, program handles, declared bindings
// and, in one test, a value a kernel wrote. The GLSL strings are cut into functions at their //@
// markers when a library is made; compiling waits until a pipeline is made, so a bad name and a
// bad body fail at different calls. The fixture supplies the device, the queue and the helper that
// wraps one source in a library.
const char* kGood = R"(
//@compute fill_one local_size(64)
layout(std430, binding = HL_BUFFER(0)) buffer Out { uint values[]; };
void main() {
    if (HL_THREAD_OUTSIDE_GRID) return;
    values[gl_GlobalInvocationID.x] = 1u;
}
)";

// Line 5 of broken.glsl uses a name nobody declared.
const char* kBroken = "// broken.glsl\n"
                      "//@compute broken_kernel local_size(8, 8)\n"
                      "void main() {\n"
                      "    float fine = 1.0;\n"
                      "    undeclared_thing = fine;\n"
                      "}\n";

class LibraryTest : public GpuTest {};

TEST_F(LibraryTest, MissingFunctionIsReportedByName)
{
    auto lib = library(kGood);
    // The two lookups differ on an unknown name: makeFunction answers null, so a caller can probe,
    // while function throws, so its result needs no null check.
    EXPECT_EQ(lib->makeFunction("clear_decay"), nullptr);
    try {
        lib->function("clear_decay");
        // FAIL records the failure and returns from the test, so a lookup that wrongly succeeds is
        // not mistaken for the expected exception.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.code(), ErrorCode::missingFunction);
        EXPECT_STREQ(error.what(), "Missing GPU function: clear_decay");
    }
    // Still one entry after two failed lookups: asking for a name does not add it.
    EXPECT_EQ(lib->functionNames(), std::vector<std::string>{"fill_one"});
}

TEST_F(LibraryTest, CompileErrorCarriesTheInfoLogAndTheFileLine)
{
    // The broken file is given second, so the position in the compile error has to be traced to
    // the right file as well as the right line.
    auto lib = device->makeLibrary(std::vector<ShaderSource>{{"good.glsl", kGood}, {"broken.glsl", kBroken}});
    // Kept outside the try block: finding a function whose body cannot compile must still succeed,
    // and an Error thrown here would fail the test instead of being checked as a compile error.
    auto broken = lib->function("broken_kernel");
    try {
        device->makeComputePipelineState(broken);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.code(), ErrorCode::compileFailed);
        const std::string message = error.what();
        EXPECT_THAT(message, HasSubstr("broken_kernel"));
        EXPECT_THAT(message, HasSubstr("broken.glsl:2"));
        EXPECT_THAT(message, HasSubstr("undeclared_thing")); // from GL's info log
        EXPECT_THAT(message, HasSubstr("broken.glsl:5("));   // the log's position, in the file's own lines
    }
    // Functions compile one by one: the broken one does not stop the others.
    EXPECT_NO_THROW(device->makeComputePipelineState(lib->function("fill_one")));
}

TEST_F(LibraryTest, FunctionsCompileOnFirstUseOnce)
{
    auto lib = library(kGood);
    auto function = lib->function("fill_one");
    // Has to be checked before the first pipeline is made, because making one is what compiles the
    // function.
    EXPECT_FALSE(function->isCompiled());
    auto first = device->makeComputePipelineState(function);
    EXPECT_TRUE(function->isCompiled());
    // Looks the name up again instead of reusing the variable above, so equal program handles show
    // that the compiled result is shared between lookups and not just kept by one caller.
    auto second = device->makeComputePipelineState(lib->function("fill_one"));
    EXPECT_EQ(first->glProgram(), second->glProgram());
    // Both numbers follow from local_size(64): the dimensions left out count as 1, so a group has
    // 64 * 1 * 1 = 64 threads.
    EXPECT_EQ(first->threadExecutionWidth(), 64u);
    EXPECT_EQ(first->maxTotalThreadsPerThreadgroup(), 64u);
}

TEST_F(LibraryTest, SharedSectionsAndPreludeReachEveryFunction)
{
    // The prelude constant and the shared block are both used by a kernel of
    // another file; the kernel's output proves they arrived.
    const std::vector<ShaderSource> files{{"common.glsl", "//@shared answer_block\nconst uint kAnswer = 40u;\n"},
                                          {"uses.glsl",
                                           "//@include answer_block\nconst uint kExtra = 2u;\n"
                                           "//@compute answer local_size(1)\n"
                                           "layout(std430, binding = HL_BUFFER(0)) buffer Out { uint value; };\n"
                                           "void main() { value = kAnswer + kExtra; }\n"}};
    // The include stands in the prelude of uses.glsl, ahead of its first function marker, so the
    // shared block must be expanded there too and not only inside a function's section.
    auto lib = device->makeLibrary(files);
    auto pipeline = device->makeComputePipelineState(lib->function("answer"));
    auto out = device->makeBuffer(4);
    auto commandBuffer = queue->makeCommandBuffer();
    auto compute = commandBuffer->makeComputeCommandEncoder();
    compute->setComputePipelineState(pipeline);
    compute->setBuffer(out, 0, 0);
    compute->dispatchThreads(Size{1, 1, 1}, Size{1, 1, 1});
    compute->endEncoding();
    commandBuffer->commit();
    // The buffer is read only after this wait; commit alone does not promise that the kernel has
    // finished writing.
    commandBuffer->waitUntilCompleted();
    // 40 from the shared block plus 2 from the prelude; if either were lost, the kernel would not
    // compile, since both names would be undeclared.
    EXPECT_EQ(*static_cast<const uint32_t*>(out->contents()), 42u);
}

TEST_F(LibraryTest, FragmentInputWithoutVertexOutputIsALinkError)
{
    // Each stage is valid GLSL by itself. The vertex stage writes uv while the fragment stage
    // reads normal, so the mismatch shows only when the two are paired, and the code is linkFailed
    // rather than compileFailed.
    auto lib = library(R"(
//@vertex plain_vertex
out vec2 uv;
void main() { uv = vec2(0.0); gl_Position = vec4(0.0); }
//@fragment wants_normal
in vec3 normal;
layout(location = 0) out vec4 color;
void main() { color = vec4(normal, 1.0); }
)");
    RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = lib->function("plain_vertex");
    descriptor.fragmentFunction = lib->function("wants_normal");
    try {
        device->makeRenderPipelineState(descriptor);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.code(), ErrorCode::linkFailed);
        EXPECT_THAT(error.what(), HasSubstr("normal"));
        // The message must also name the vertex function, since the fault lies in the pair and the
        // missing input alone would not tell which partner was used.
        EXPECT_THAT(error.what(), HasSubstr("plain_vertex"));
    }
}

TEST_F(LibraryTest, WrongStageForAPipelineIsRefused)
{
    auto lib = library(kGood);
    RenderPipelineDescriptor descriptor;
    // Looking up a compute function succeeds whatever it is meant for; the stage is checked when
    // the descriptor is turned into a pipeline.
    descriptor.vertexFunction = lib->function("fill_one");
    descriptor.fragmentFunction = lib->function("fill_one");
    EXPECT_THROW(device->makeRenderPipelineState(descriptor), Error);
}

TEST_F(LibraryTest, DefaultLibraryReadsTheCompiledInShaderFolder)
{
    // The shader folder is compiled in (an unlinked resource would leave
    // every function "missing"); whatever it holds must load, and a name it
    // lacks is reported as missing rather than crash.
    EXPECT_TRUE(QFile::exists(":/shaders/README.txt"));
    auto lib = device->makeDefaultLibrary();
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->makeFunction("no_such_function_anywhere"), nullptr);
}

// Each kernel declares its resources one way; what the compiled program
// reports is what the replay binds, so a miss here leaves a shader reading
// nothing. Declarations the compiler drops (never read) are not reported.
TEST_F(LibraryTest, AFunctionReportsTheBindingsItDeclaresByKind)
{
    // The declarations go ahead of main and the body inside it. Each expected mask has one bit per
    // binding index, and a kind left out of the initializer is expected to be empty.
    struct Case {
        const char* declarations;
        const char* body;
        DeclaredBindings expected;
    };
    // Storage bit 0 is in every row because the kernel text built below declares Out at buffer 0
    // and each body writes to it. An array takes one unit per element: pair[2] at texture 1 gives
    // bits 1 and 2. The last row declares a sampler at 4 without reading it, so no sampler bit is
    // expected.
    const Case cases[] = {
        {"layout(std140, binding = HL_BUFFER(1)) uniform Params { uint add; };\n",
         "values[0] = add;",
         {.uniformBlocks = 1u << 1, .storageBlocks = 1u << 0}},
        {"layout(std430, binding = HL_BUFFER(3)) readonly buffer In { uint source[]; };\n",
         "values[0] = source[1];",
         {.storageBlocks = 1u << 0 | 1u << 3}},
        {"layout(binding = HL_TEXTURE(2)) uniform sampler2D picture;\n",
         "values[0] = uint(texture(picture, vec2(0.5)).r);",
         {.storageBlocks = 1u, .samplers = 1u << 2}},
        {"layout(binding = HL_TEXTURE(5), r32f) uniform readonly image2D field;\n",
         "values[0] = uint(imageLoad(field, ivec2(0)).r);",
         {.storageBlocks = 1u, .images = 1u << 5}},
        {"layout(binding = HL_TEXTURE(1)) uniform usampler2D pair[2];\n",
         "values[0] = texelFetch(pair[0], ivec2(0), 0).r + texelFetch(pair[1], ivec2(0), 0).r;",
         {.storageBlocks = 1u, .samplers = 1u << 1 | 1u << 2}},
        {"layout(binding = HL_TEXTURE(4)) uniform sampler2D unused;\n", "values[0] = 7u;", {.storageBlocks = 1u}},
    };
    for (const Case& c : cases) {
        // Adds the row's declarations to a failure message; without it a mismatch would not tell
        // which case it came from.
        SCOPED_TRACE(c.declarations);
        const std::string text = std::string("//@compute probe local_size(1)\n")
            + "layout(std430, binding = HL_BUFFER(0)) buffer Out { uint values[]; };\n" + c.declarations
            + "void main() { " + c.body + " }\n";
        // Every row gets a library of its own, because all of them define a function called probe
        // and one library refuses a name defined twice.
        auto pipeline = device->makeComputePipelineState(library(text)->function("probe"));
        EXPECT_EQ(pipeline->declaredBindings(), c.expected);
    }
}

TEST_F(LibraryTest, ARenderPipelineReportsBothStagesBindings)
{
    auto lib = library(R"(
//@vertex points_vertex
layout(std430, binding = HL_BUFFER(1)) readonly buffer Points { vec2 points[]; };
void main() { gl_Position = vec4(points[gl_VertexID], 0.0, 1.0); }
//@fragment tinted
layout(std140, binding = HL_BUFFER(2)) uniform Tint { vec4 tint; };
layout(binding = HL_TEXTURE(0)) uniform sampler2D picture;
layout(location = 0) out vec4 color;
void main() { color = tint * texture(picture, vec2(0.5)); }
)");
    RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = lib->function("points_vertex");
    descriptor.fragmentFunction = lib->function("tinted");
    auto pipeline = device->makeRenderPipelineState(descriptor);
    // The stages share one set of GL binding points, so the shader's own index is not the reported
    // bit. With the HL_BUFFER offsets, 8 for vertex and 0 for fragment, Points at 1 lands on bit 9
    // and Tint at 2 stays on bit 2. Using the raw indices here would miss the vertex offset.
    const DeclaredBindings expected{.uniformBlocks = 1u << glBufferBinding(Stage::fragment, 2),
                                    .storageBlocks = 1u << glBufferBinding(Stage::vertex, 1),
                                    .samplers = 1u << glTextureUnit(Stage::fragment, 0)};
    EXPECT_EQ(pipeline->declaredBindings(), expected);
}

} // namespace
} // namespace halcyonite::gpu::testing
