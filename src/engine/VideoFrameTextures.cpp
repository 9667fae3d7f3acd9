#include "engine/VideoFrameTextures.h"

#include "engine/VideoPlaneLayout.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QThread>

#include <array>

namespace halcyonite {

namespace {

constexpr const char* vertexSource = R"(#version 330 core
// One triangle over the whole target.
void main()
{
    const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";

// Row 0 of every texture is the picture's top, as Qt Quick samples it.
constexpr const char* fragmentSource = R"(#version 330 core
uniform sampler2D plane0;
uniform sampler2D plane1;
uniform sampler2D plane2;
uniform int sampling;       // VideoPlaneLayout::Sampling
uniform mat4 colourMatrix;  // stored Y, Cb, Cr, 1 -> RGB
uniform ivec3 rgbOrder;     // packed: the byte of red, green, blue (or Y, U, V)
uniform vec2 targetSize;
uniform bool bottomUp;
out vec4 colour;

void main()
{
    vec2 uv = gl_FragCoord.xy / targetSize;
    if (bottomUp)
        uv.y = 1.0 - uv.y;
    if (sampling == 3) {
        vec4 texel = texture(plane0, uv);
        colour = vec4(texel[rgbOrder.x], texel[rgbOrder.y], texel[rgbOrder.z], 1.0);
        return;
    }
    float luma = texture(plane0, uv).r;
    vec2 chroma;
    if (sampling == 4) {
        vec4 texel = texture(plane0, uv);
        luma = texel[rgbOrder.x];
        chroma = vec2(texel[rgbOrder.y], texel[rgbOrder.z]);
    } else if (sampling == 0)
        chroma = vec2(texture(plane1, uv).r, texture(plane2, uv).r);
    else if (sampling == 1)
        chroma = texture(plane1, uv).rg;
    else
        chroma = texture(plane1, uv).gr;
    colour = vec4(clamp((colourMatrix * vec4(luma, chroma, 1.0)).rgb, 0.0, 1.0), 1.0);
}
)";

GLuint compile(QOpenGLExtraFunctions& gl, GLenum kind, const char* source)
{
    const GLuint shader = gl.glCreateShader(kind);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint ok = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> log{};
        gl.glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        platform::log::error(std::string("Halcyonite: the video shader does not compile: ") + log.data());
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum textureFormat(int bytesPerTexel)
{
    return bytesPerTexel == 1 ? GL_RED : bytesPerTexel == 2 ? GL_RG : GL_RGBA;
}

GLenum internalFormat(int bytesPerTexel)
{
    return bytesPerTexel == 1 ? GL_R8 : bytesPerTexel == 2 ? GL_RG8 : GL_RGBA8;
}

void setLinearClamped(QOpenGLExtraFunctions& gl)
{
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The state a conversion touches, put back afterwards: the scene graph
// keeps its own record of what it set.
class SavedState {
public:
    explicit SavedState(QOpenGLExtraFunctions& gl) : gl_(gl)
    {
        gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
        gl.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
        gl.glGetIntegerv(GL_VIEWPORT, viewport_.data());
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        gl.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
        gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        gl.glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
        gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment_);
        gl.glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength_);
        for (int unit = 0; unit < 3; ++unit) {
            gl.glActiveTexture(GL_TEXTURE0 + unit);
            gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures_[unit]);
            gl.glGetIntegerv(GL_SAMPLER_BINDING, &samplers_[unit]);
            gl.glBindSampler(unit, 0);
        }
        for (std::size_t i = 0; i < capabilities_.size(); ++i) {
            enabled_[i] = gl.glIsEnabled(capabilities_[i]);
            gl.glDisable(capabilities_[i]);
        }
        gl.glGetBooleanv(GL_COLOR_WRITEMASK, colourMask_.data());
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    }

    ~SavedState()
    {
        auto& gl = gl_;
        for (std::size_t i = 0; i < capabilities_.size(); ++i)
            if (enabled_[i])
                gl.glEnable(capabilities_[i]);
        gl.glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], colourMask_[3]);
        for (int unit = 0; unit < 3; ++unit) {
            gl.glActiveTexture(GL_TEXTURE0 + unit);
            gl.glBindTexture(GL_TEXTURE_2D, GLuint(textures_[unit]));
            gl.glBindSampler(unit, GLuint(samplers_[unit]));
        }
        gl.glActiveTexture(GLenum(activeTexture_));
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment_);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, unpackRowLength_);
        gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(unpackBuffer_));
        gl.glBindVertexArray(GLuint(vertexArray_));
        gl.glUseProgram(GLuint(program_));
        gl.glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer_));
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer_));
    }

private:
    QOpenGLExtraFunctions& gl_;
    static constexpr std::array<GLenum, 5> capabilities_{GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST,
                                                         GL_CULL_FACE};
    std::array<GLboolean, 5> enabled_{};
    std::array<GLboolean, 4> colourMask_{};
    GLint drawFramebuffer_ = 0, readFramebuffer_ = 0, program_ = 0, vertexArray_ = 0, activeTexture_ = 0;
    GLint unpackBuffer_ = 0, unpackAlignment_ = 4, unpackRowLength_ = 0;
    std::array<GLint, 4> viewport_{};
    std::array<GLint, 3> textures_{}, samplers_{};
};

} // namespace

// Objects every shared context sees: the program and the plane textures.
struct VideoFrameTextures::Gl {
    GLuint program = 0;
    GLint sampling = -1, colourMatrix = -1, rgbOrder = -1, targetSize = -1, bottomUp = -1;
    std::array<GLuint, 3> planes{};
    std::array<QSize, 3> planeSizes{};
    std::array<int, 3> planeBytes{};
    bool failed = false;
};

VideoFrameTextures::VideoFrameTextures() = default;

VideoFrameTextures::~VideoFrameTextures()
{
    release();
}

bool VideoFrameTextures::converts(const QVideoFrame& frame)
{
    return frame.isValid() && frame.handleType() == QVideoFrame::NoHandle && !frame.size().isEmpty()
           && VideoPlaneLayout::of(frame.pixelFormat()).has_value();
}

std::shared_ptr<VideoFrameTextures::Picture> VideoFrameTextures::picture(const QVideoFrame& frame, quint64 serial,
                                                                         QSize size)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !converts(frame) || size.isEmpty())
        return nullptr;
    QOpenGLExtraFunctions& gl = *context->extraFunctions();
    const std::lock_guard lock(mutex_);
    if (!newest_ || newest_->serial_ != serial || newest_->size_ != size) {
        std::shared_ptr<Picture> into = freePicture(size);
        if (!into || !convert(frame, *into))
            return nullptr;
        into->serial_ = serial;
        newest_ = std::move(into);
        ++conversions_;
    }
    // The GPU of this context waits for the conversion; this thread does not.
    gl.glWaitSync(reinterpret_cast<GLsync>(newest_->ready_), 0, GL_TIMEOUT_IGNORED);
    return newest_;
}

void VideoFrameTextures::letGo(std::shared_ptr<Picture> picture)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!picture || !context)
        return;
    QOpenGLExtraFunctions& gl = *context->extraFunctions();
    GLsync fence = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl.glFlush();
    const std::lock_guard lock(mutex_);
    picture->readerFences_.push_back(reinterpret_cast<std::uintptr_t>(fence));
}

quint64 VideoFrameTextures::conversions() const
{
    const std::lock_guard lock(mutex_);
    return conversions_;
}

// A texture of `size` that no window holds; its readers' fences are waited
// for (on the GPU) before it is drawn into. Under the lock.
std::shared_ptr<VideoFrameTextures::Picture> VideoFrameTextures::freePicture(QSize size)
{
    QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
    const auto forget = [&gl](Picture& picture) {
        for (std::uintptr_t fence : picture.readerFences_)
            gl.glDeleteSync(reinterpret_cast<GLsync>(fence));
        picture.readerFences_.clear();
        if (picture.ready_)
            gl.glDeleteSync(reinterpret_cast<GLsync>(picture.ready_));
        picture.ready_ = 0;
    };
    std::shared_ptr<Picture> found;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        Picture& picture = **it;
        // Held only here and not the newest: no window shows it any more.
        const bool unused = it->use_count() == 1 && *it != newest_;
        if (unused && picture.size_ != size) {
            forget(picture);
            gl.glDeleteTextures(1, &picture.texture_);
            it = pictures_.erase(it);
            continue;
        }
        if (unused && !found)
            found = *it;
        ++it;
    }
    if (found) {
        for (std::uintptr_t fence : found->readerFences_)
            gl.glWaitSync(reinterpret_cast<GLsync>(fence), 0, GL_TIMEOUT_IGNORED);
        forget(*found);
        return found;
    }
    auto made = std::make_shared<Picture>();
    made->size_ = size;
    gl.glGenTextures(1, &made->texture_);
    gl.glBindTexture(GL_TEXTURE_2D, made->texture_);
    gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.width(), size.height());
    setLinearClamped(gl);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    pictures_.push_back(made);
    return made;
}

// Maps the frame, uploads its planes and draws them into `into`. Under the lock.
bool VideoFrameTextures::convert(const QVideoFrame& source, Picture& into)
{
    QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
    if (!gl_)
        gl_ = std::make_unique<Gl>();
    Gl& objects = *gl_;
    if (objects.failed)
        return false;
    if (!objects.program) {
        const GLuint vertex = compile(gl, GL_VERTEX_SHADER, vertexSource);
        const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, fragmentSource);
        GLint linked = 0;
        if (vertex && fragment) {
            objects.program = gl.glCreateProgram();
            gl.glAttachShader(objects.program, vertex);
            gl.glAttachShader(objects.program, fragment);
            gl.glLinkProgram(objects.program);
            gl.glGetProgramiv(objects.program, GL_LINK_STATUS, &linked);
        }
        gl.glDeleteShader(vertex);
        gl.glDeleteShader(fragment);
        if (!linked) {
            // Said once; every frame then goes the slower way.
            platform::log::error("Halcyonite: the video shader does not link; movie frames are converted on the CPU");
            gl.glDeleteProgram(objects.program);
            objects.program = 0;
            objects.failed = true;
            return false;
        }
        objects.sampling = gl.glGetUniformLocation(objects.program, "sampling");
        objects.colourMatrix = gl.glGetUniformLocation(objects.program, "colourMatrix");
        objects.rgbOrder = gl.glGetUniformLocation(objects.program, "rgbOrder");
        objects.targetSize = gl.glGetUniformLocation(objects.program, "targetSize");
        objects.bottomUp = gl.glGetUniformLocation(objects.program, "bottomUp");
        gl.glUseProgram(objects.program);
        for (int unit = 0; unit < 3; ++unit)
            gl.glUniform1i(gl.glGetUniformLocation(objects.program, QByteArray("plane") + char('0' + unit)), unit);
        gl.glUseProgram(0);
    }

    QVideoFrame frame = source;
    if (!frame.map(QVideoFrame::ReadOnly))
        return false;
    const VideoPlaneLayout layout = *VideoPlaneLayout::of(frame.pixelFormat());
    const QVideoFrameFormat format = frame.surfaceFormat();
    SavedState saved(gl);

    bool uploaded = frame.planeCount() >= layout.planeCount;
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; uploaded && i < layout.planeCount; ++i) {
        const VideoPlaneLayout::Plane& plane = layout.planes[i];
        const int framePlane = layout.sampling == VideoPlaneLayout::Sampling::threePlanes ? layout.planeOrder[i] : i;
        const QSize planeSize = VideoPlaneLayout::planeSize(frame.size(), plane);
        const int stride = frame.bytesPerLine(framePlane);
        if (stride % plane.bytesPerTexel != 0 || stride / plane.bytesPerTexel < planeSize.width()
            || frame.mappedBytes(framePlane) < stride * (planeSize.height() - 1) + planeSize.width() * plane.bytesPerTexel) {
            uploaded = false;
            break;
        }
        gl.glActiveTexture(GL_TEXTURE0 + i);
        if (!objects.planes[i] || objects.planeSizes[i] != planeSize || objects.planeBytes[i] != plane.bytesPerTexel) {
            if (objects.planes[i])
                gl.glDeleteTextures(1, &objects.planes[i]);
            gl.glGenTextures(1, &objects.planes[i]);
            gl.glBindTexture(GL_TEXTURE_2D, objects.planes[i]);
            gl.glTexStorage2D(GL_TEXTURE_2D, 1, internalFormat(plane.bytesPerTexel), planeSize.width(),
                              planeSize.height());
            setLinearClamped(gl);
            objects.planeSizes[i] = planeSize;
            objects.planeBytes[i] = plane.bytesPerTexel;
        }
        gl.glBindTexture(GL_TEXTURE_2D, objects.planes[i]);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / plane.bytesPerTexel);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, planeSize.width(), planeSize.height(),
                           textureFormat(plane.bytesPerTexel), GL_UNSIGNED_BYTE, frame.bits(framePlane));
    }
    frame.unmap();
    if (!uploaded)
        return false;

    GLuint framebuffer = 0;
    GLuint vertexArray = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, into.texture_, 0);
    const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        gl.glGenVertexArrays(1, &vertexArray);
        gl.glBindVertexArray(vertexArray);
        gl.glViewport(0, 0, into.size_.width(), into.size_.height());
        gl.glUseProgram(objects.program);
        gl.glUniform1i(objects.sampling, int(layout.sampling));
        gl.glUniformMatrix4fv(objects.colourMatrix, 1, GL_FALSE, VideoPlaneLayout::colourMatrix(format).constData());
        gl.glUniform3i(objects.rgbOrder, layout.rgbOrder[0], layout.rgbOrder[1], layout.rgbOrder[2]);
        gl.glUniform2f(objects.targetSize, float(into.size_.width()), float(into.size_.height()));
        gl.glUniform1i(objects.bottomUp, format.scanLineDirection() == QVideoFrameFormat::BottomToTop);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        gl.glBindVertexArray(0);
        gl.glDeleteVertexArrays(1, &vertexArray);
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    if (!complete)
        return false;
    into.ready_ = reinterpret_cast<std::uintptr_t>(gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // Other contexts wait on the fence; it must reach the GPU.
    gl.glFlush();
    return true;
}

// The textures and the program are shared objects: any context of the
// share group may delete them. On the GUI thread, with none current, a
// short-lived one of the group does.
void VideoFrameTextures::release()
{
    if (!gl_ && pictures_.empty())
        return;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    if (!QOpenGLContext::currentContext()) {
        QOpenGLContext* share = QOpenGLContext::globalShareContext();
        if (!share || !QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
            return; // the process ends; the driver takes them back
        surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(share->format());
        surface->create();
        context = std::make_unique<QOpenGLContext>();
        context->setShareContext(share);
        context->setFormat(share->format());
        if (!context->create() || !context->makeCurrent(surface.get()))
            return;
    }
    QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
    for (const auto& picture : pictures_) {
        for (std::uintptr_t fence : picture->readerFences_)
            gl.glDeleteSync(reinterpret_cast<GLsync>(fence));
        if (picture->ready_)
            gl.glDeleteSync(reinterpret_cast<GLsync>(picture->ready_));
        gl.glDeleteTextures(1, &picture->texture_);
    }
    pictures_.clear();
    newest_.reset();
    if (gl_) {
        for (GLuint plane : gl_->planes)
            if (plane)
                gl.glDeleteTextures(1, &plane);
        if (gl_->program)
            gl.glDeleteProgram(gl_->program);
        gl_.reset();
    }
    if (context)
        context->doneCurrent();
}

} // namespace halcyonite
