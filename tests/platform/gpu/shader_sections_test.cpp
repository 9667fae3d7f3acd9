// Cutting GLSL files into named functions: no GPU needed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gpu/Error.h"
#include "platform/gpu/ShaderSections.h"

namespace halcyonite::gpu {
namespace {

using ::testing::HasSubstr;

const FunctionSource& find(const std::vector<FunctionSource>& functions, const std::string& name)
{
    for (const auto& function : functions)
        if (function.name == name)
            return function;
    throw std::runtime_error("no " + name);
}

TEST(ShaderSectionsTest, CutsFilesIntoStagedFunctionsWithTheirPreludeAndIncludes)
{
    const std::vector<ShaderSource> files{{"a.glsl",
                                           "// file a\nconst float kShared = 1.0;\n"
                                           "//@compute clear_decay local_size(8, 4)\nvoid main() { /* clear */ }\n"
                                           "//@vertex contour_vertex\n//@include block\nvoid main() { /* vertex */ }\n"
                                           "//@fragment contour_fragment\nvoid main() { /* fragment */ }\n"},
                                          {"b.glsl",
                                           "  //@shared block\nstruct Block { vec4 a; };\n"
                                           "//@compute one_dimensional local_size(64)\nvoid main() { /* 1d */ }\n"}};
    const auto functions = parseShaderSections(files);
    // Four functions from five sections: a shared block is only text to include and is not listed
    // as a function.
    ASSERT_EQ(functions.size(), 4u);

    const auto& clear = find(functions, "clear_decay");
    EXPECT_EQ(clear.stage, FunctionStage::compute);
    EXPECT_EQ(clear.threadsPerThreadgroup, (Size{8, 4, 1}));
    EXPECT_EQ(clear.fileName, "a.glsl");
    EXPECT_EQ(clear.line, 3);
    // rfind with start position 0 can match only at the very beginning, so 0 means the text starts
    // with this line. GLSL wants #version ahead of everything but blanks and comments.
    EXPECT_EQ(clear.text.rfind("#version 450 core\n", 0), 0u);
    EXPECT_THAT(clear.text, HasSubstr("local_size_x = 8, local_size_y = 4, local_size_z = 1"));
    EXPECT_THAT(clear.text, HasSubstr("const float kShared")); // the file's prelude
    EXPECT_THAT(clear.text, HasSubstr("#line 100004 1\nvoid main() { /* clear */ }"));
    EXPECT_THAT(clear.text, Not(HasSubstr("/* vertex */"))); // stops at the next marker

    const auto& vertex = find(functions, "contour_vertex");
    EXPECT_EQ(vertex.stage, FunctionStage::vertex);
    EXPECT_THAT(vertex.text, HasSubstr("#define HL_BUFFER(n) (8 + (n))"));
    EXPECT_THAT(vertex.text, HasSubstr("#line 200002 2\nstruct Block { vec4 a; };")); // the include, numbered in b.glsl
    // Without this second #line, errors in the vertex main would be counted on from the included
    // block and blamed on b.glsl.
    EXPECT_THAT(vertex.text, HasSubstr("#line 100007 1\nvoid main() { /* vertex */ }")); // back in a.glsl
    EXPECT_THAT(vertex.text, HasSubstr("gl_PerVertex"));

    // The vertex stage starts at 8 and the fragment stage at 0, so buffer 0 of one stage does not
    // collide with buffer 0 of the other.
    EXPECT_THAT(find(functions, "contour_fragment").text, HasSubstr("#define HL_BUFFER(n) (0 + (n))"));
    EXPECT_EQ(find(functions, "one_dimensional").threadsPerThreadgroup, (Size{64, 1, 1}));
}

// The first field also becomes the test's name, so it must stay unique within the table; the
// message is matched as a substring.
struct BadSource {
    const char* what;
    std::vector<ShaderSource> files;
    const char* message;
};

class ShaderSectionErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(ShaderSectionErrors, NameFileLineAndCause)
{
    try {
        parseShaderSections(GetParam().files);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.code(), ErrorCode::invalidSource);
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

TEST(ShaderSectionsTest, CompileLogPositionsNameTheFile)
{
    const std::vector<std::string> files{"a.glsl", "b.glsl"};
    EXPECT_EQ(decodeCompileLog("0:200017(3): error: `x' undeclared\n", files), "b.glsl:17(3): error: `x' undeclared\n");
    EXPECT_EQ(decodeCompileLog("0(100004) : error C1008: undefined variable", files),
              "a.glsl:4 : error C1008: undefined variable");
    // Lines of the library's own prelude have no file: left as they are.
    EXPECT_EQ(decodeCompileLog("0:3(1): error: bad", files), "0:3(1): error: bad");
}

// Lines count from 1 within each file: two blank lines put the second v at b.glsl:3. The oversized
// group fails on its product, 64 * 32 = 2048 threads, though neither dimension alone exceeds 1024.
INSTANTIATE_TEST_SUITE_P(
    Table, ShaderSectionErrors,
    ::testing::Values(
        BadSource{"misspelt marker",
                  {{"x.glsl", "//@comput clear local_size(8)\n"}},
                  "x.glsl:1: cannot read the section marker"},
        BadSource{"compute without group size",
                  {{"x.glsl", "\n//@compute clear\n"}},
                  "x.glsl:2: compute function 'clear' needs local_size"},
        BadSource{"group too large", {{"x.glsl", "//@compute big local_size(64, 32)\n"}}, "1 to 1024 threads"},
        BadSource{"group size on a fragment", {{"x.glsl", "//@fragment f local_size(8)\n"}}, "only compute functions"},
        BadSource{"same name in two files",
                  {{"a.glsl", "//@vertex v\n"}, {"b.glsl", "\n\n//@fragment v\n"}},
                  "b.glsl:3: 'v' is already defined at a.glsl:1"},
        BadSource{"unknown include",
                  {{"x.glsl", "//@vertex v\n//@include nothing\n"}},
                  "x.glsl:2: no shared section named 'nothing'"},
        BadSource{
            "include cycle", {{"x.glsl", "//@shared s\n//@include s\n//@vertex v\n//@include s\n"}}, "includes itself"},
        BadSource{
            "version line", {{"x.glsl", "#version 330\n//@vertex v\n"}}, "x.glsl:1: the library writes #version"}),
    [](const ::testing::TestParamInfo<BadSource>& param) {
        // Googletest accepts only letters, digits and underscores here, so "misspelt marker"
        // becomes "misspelt_marker". The cast matters because isalnum is undefined for negative
        // char values.
        std::string name = param.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
} // namespace halcyonite::gpu
