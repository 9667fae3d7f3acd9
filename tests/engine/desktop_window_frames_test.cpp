// A desktop window on the test X server showing a frame of the render thread
// that takes its GPU a long time (a heavy shader on llvmpipe, as a heavy
// theme's frame is): the main thread is never held while that frame is
// unfinished. The sync that takes the frame in lets the main thread go
// before the frame's fence is signalled; an update asked for while the
// window is still drawing is held, not waited for, and made once the frame
// ends; and the window then shows the frame as drawn.
// GL's own declarations first, before any of Qt's.
#include <epoxy/gl.h>

#include "DesktopTestSupport.h"
#include "RenderThreadWithLayer.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplaySurfaceContainer.h"
#include "engine/DrawableItem.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/DrawableLayer.h"

#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>

using namespace halcyonite;
using halcyonite::testing::onX11;
using halcyonite::testing::waitUntil;

namespace {

constexpr int side = 192;
// Generous: the heavy frame alone may take many seconds on a loaded machine.
constexpr int patienceMs = 120000;

// A full-window triangle whose every pixel runs a long chain of dependent
// steps the compiler cannot fold (the count is a uniform), then writes a
// colour that does not depend on the chain: green.
const char* const vertexSource = R"(#version 450 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";
const char* const fragmentSource = R"(#version 450 core
uniform int steps;
out vec4 colour;
void main() {
    float v = fract(gl_FragCoord.x * 0.013 + gl_FragCoord.y * 0.007);
    for (int i = 0; i < steps; ++i)
        v = fract(sin(v * 12.9898 + float(i)) * 43758.5453);
    colour = vec4(step(2.0, v), 1.0, 0.0, 1.0);
})";

GLuint shader(GLenum kind, const char* source)
{
    const GLuint made = glCreateShader(kind);
    glShaderSource(made, 1, &source, nullptr);
    glCompileShader(made);
    return made;
}

// Draws the heavy frame into `texture` on the render thread and flushes it:
// the GPU works on it from here on, this thread goes on at once.
void drawHeavyFrame(GLuint texture, int steps)
{
    const GLuint program = glCreateProgram();
    const GLuint vertex = shader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = shader(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_TRUE(linked);
    GLuint framebuffer = 0;
    GLuint vertexArray = 0;
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    glCreateVertexArrays(1, &vertexArray);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, side, side);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "steps"), steps);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glFlush();
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteProgram(program);
}

} // namespace

TEST(DesktopWindowFrames, TheMainThreadIsNeverHeldForAnUnfinishedFrame)
{
    if (!onX11())
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    halcyonite::testing::RenderThreadWithLayer thread(side, side);
    if (!thread.render)
        GTEST_SKIP() << thread.unavailable;
    auto& render = thread.render;
    auto& layer = thread.layer;

    platform::ScreenDescription screen;
    screen.screen = QGuiApplication::primaryScreen();
    screen.windowGeometry = QRect(0, 0, side, side);
    auto window = std::make_unique<BackgroundDisplayWindow>(screen);
    DrawableItem* item = window->container()->drawable();
    item->attach(layer);

    // What the window's scene graph thread saw, for the main thread to read.
    std::atomic<int> framesEnded{0};
    std::atomic<std::uintptr_t> heavyFence{0};
    std::atomic<bool> takenIn{false};
    std::atomic<GLenum> fenceWhenTakenIn{0};
    std::atomic<int> framesEndedWhenTakenIn{-1};
    QObject::connect(window.get(), &QQuickWindow::afterFrameEnd, window.get(), [&] { ++framesEnded; },
                     Qt::DirectConnection);
    // The end of the sync that took the heavy frame in: the main thread is
    // let go right after this.
    QObject::connect(
        window.get(), &QQuickWindow::afterSynchronizing, window.get(),
        [&] {
            const auto fence = heavyFence.load();
            if (!fence || takenIn || item->shownFrames() == 0)
                return;
            fenceWhenTakenIn = glClientWaitSync(reinterpret_cast<GLsync>(fence), 0, 0);
            framesEndedWhenTakenIn = framesEnded.load();
            takenIn = true;
        },
        Qt::DirectConnection);
    window->showOnDesktop();
    ASSERT_TRUE(waitUntil([&] { return window->isExposed() && framesEnded > 0; }, patienceMs));

    // The heavy frame, presented as the engine presents one.
    std::atomic<bool> presented{false};
    render->async([&] {
        auto drawable = layer->nextDrawable();
        ASSERT_TRUE(drawable);
        drawHeavyFrame(drawable->texture()->glName(), 20000);
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        heavyFence = reinterpret_cast<std::uintptr_t>(fence);
        auto commands = render->renderer().commandQueue()->makeCommandBuffer();
        commands->present(drawable);
        commands->commit();
        presented = true;
    });
    ASSERT_TRUE(waitUntil([&] { return takenIn.load(); }, patienceMs)) << "the frame never reached the window";

    // The sync did not wait for the frame to be finished.
    EXPECT_EQ(fenceWhenTakenIn.load(), GLenum(GL_TIMEOUT_EXPIRED))
        << "the frame was finished before the main thread was let go";
    // An update asked for while the window still draws that frame does not
    // wait for it: the frame has not ended when the request returns.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window.get(), &request);
    EXPECT_EQ(framesEnded.load(), framesEndedWhenTakenIn.load())
        << "the update request waited for the window's frame";

    // The held request comes again when the frame ends: another frame follows.
    EXPECT_TRUE(waitUntil([&] { return framesEnded >= framesEndedWhenTakenIn + 2; }, patienceMs))
        << "the held update was lost";
    // Rendered is shown: the finished frame's green.
    const QImage shown = window->grabWindow();
    EXPECT_EQ(shown.pixel(side / 2, side / 2) & 0xFFFFFFu, 0x00FF00u);

    item->attach(nullptr);
    window.reset();
    render->sync([&] { glDeleteSync(reinterpret_cast<GLsync>(heavyFence.load())); });
}
