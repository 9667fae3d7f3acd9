// The rendering domain's errors as they reach a log line or a person: each
// code with its text, texts that name OpenGL (the interface this system
// draws with) and no other platform's, and the reason a person is told.

#include "render/RenderingError.h"

#include <gtest/gtest.h>

namespace halcyonite {
namespace {

TEST(RenderingError, EachCodeHasItsTextNamingOpenGL)
{
    const struct {
        RenderingError error;
        int code;
        QString description;
    } rows[] = {
        {RenderingError::missingFunction(QStringLiteral("field_advect")), -1,
         QStringLiteral("Missing OpenGL shader function: field_advect")},
        {RenderingError::gpuUnavailable(), -10, QStringLiteral("OpenGL unavailable")},
        {RenderingError::commandQueueUnavailable(), -11, QStringLiteral("Unable to create command queue")},
        {RenderingError::defaultLibraryUnavailable(), -12,
         QStringLiteral("Unable to load default OpenGL shader library")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.description.toStdString());
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.description(), row.description);
        EXPECT_STREQ(RenderingError::domain, "Halcyonite");
        for (const char* other : {"Metal", "Direct3D", "DirectX", "Vulkan"})
            EXPECT_FALSE(row.error.description().contains(QLatin1String(other), Qt::CaseInsensitive)) << other;
        // Without a known shortfall a person is told the description.
        EXPECT_EQ(row.error.reason(), row.description);
    }
}

TEST(RenderingError, AKnownShortfallIsWhatAPersonIsTold)
{
    const RenderingError error =
        RenderingError::gpuUnavailable(QStringLiteral("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"));
    EXPECT_EQ(error.code(), -10);
    EXPECT_EQ(error.description(), QStringLiteral("OpenGL unavailable"));
    EXPECT_EQ(error.reason(), QStringLiteral("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"));
}

} // namespace
} // namespace halcyonite
