#include "engine/VideoFrameTextures.h"

#include "engine/VideoPlaneLayout.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QThread>

#include <array>
#include <cmath>
#include <utility>

namespace halcyonite {

namespace {

constexpr const char* vertexSource = R"(
// A rectangle: `target` (x, y, width, height) in the space `transform` takes
// to clip space, showing `source` of the picture (fractions, from its top
// left). Drawn as a strip of four corners.
uniform mat4 transform;
uniform vec4 target;
uniform vec4 source;
uniform bool bottomUp;
out vec2 uv;

void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    // Flat: nothing of depth is drawn or tested.
    vec4 position = transform * vec4(target.xy + corner * target.zw, 0.0, 1.0);
    gl_Position = vec4(position.xy, 0.0, position.w);
    uv = source.xy + corner * source.zw;
    uv.y = bottomUp ? 1.0 - uv.y : uv.y;
}
)";

// Row 0 of every texture is the picture's top, as Qt Quick samples it.
// One program a way of fetching the planes (FETCH, defined before this): on
// a CPU driver every branch of a shader runs for every pixel, so the shader
// holds no branch on the format. The fetched vec4 goes through one matrix
// and offset: the colour standard's (YUV), a choice of channels (packed
// RGB), or both (packed YUV).
constexpr const char* fragmentSource = R"(
uniform sampler2D plane0;
uniform sampler2D plane1;
uniform mat4 colourMatrix;
uniform vec3 colourOffset;
in vec2 uv;
out vec4 colour;

void main()
{
#if FETCH == 1
    vec4 stored = vec4(texture(plane0, uv).r, texture(plane1, uv).rg, 0.0);
#elif FETCH == 2
    vec4 stored = vec4(texture(plane0, uv).r, texture(plane1, uv).gr, 0.0);
#else
    vec4 stored = texture(plane0, uv);
#endif
    colour = vec4(clamp((colourMatrix * stored).rgb + colourOffset, 0.0, 1.0), 1.0);
}
)";

// The fetch a sampling uses (the shader's FETCH).
int fetchOf(VideoPlaneLayout::Sampling sampling)
{
    switch (sampling) {
    // Three planes go up woven into two (upload()).
    case VideoPlaneLayout::Sampling::threePlanes:
    case VideoPlaneLayout::Sampling::interleavedUV: return 1;
    case VideoPlaneLayout::Sampling::interleavedVU: return 2;
    default: return 3;
    }
}

// The matrix and offset from the fetched vec4 to RGB.
std::pair<QMatrix4x4, QVector3D> colourTransform(const VideoPlaneLayout& layout, const QVideoFrameFormat& format)
{
    QMatrix4x4 standard = VideoPlaneLayout::colourMatrix(format);
    const QVector3D offset = standard.column(3).toVector3D();
    standard.setColumn(3, QVector4D(0, 0, 0, 1));
    if (layout.planeCount != 1)
        return {standard, offset};
    // Packed: texel bytes to (R, G, B) or (Y, U, V) first.
    QMatrix4x4 select;
    select.fill(0.0f);
    for (int row = 0; row < 3; ++row)
        select(row, layout.rgbOrder[row]) = 1.0f;
    select(3, 3) = 1.0f;
    return {standard * select, offset};
}

GLuint compile(QOpenGLExtraFunctions& gl, GLenum kind, const char* source, const char* prelude = "#version 330 core\n")
{
    const GLuint shader = gl.glCreateShader(kind);
    const char* sources[] = {prelude, source};
    gl.glShaderSource(shader, 2, sources, nullptr);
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

// Objects every shared context sees: the programs and the planes the
// conversions read.
struct VideoFrameTextures::Gl {
    struct Program {
        GLuint name = 0;
        GLint colourMatrix = -1, colourOffset = -1, transform = -1, target = -1, source = -1, bottomUp = -1;
        bool failed = false;
    };
    std::array<Program, 4> programs{}; // by fetch

    Planes planes; // of the frame converted last
    GLuint nearestSampler = 0;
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
    std::shared_ptr<Picture>& newest = converted_.newest;
    if (!newest || newest->serial_ != serial || newest->size_ != size) {
        std::shared_ptr<Picture> into = freePicture(converted_, size);
        if (!into || !convert(frame, *into))
            return nullptr;
        into->serial_ = serial;
        newest = std::move(into);
        ++conversions_;
    }
    // The GPU of this context waits for the conversion; this thread does not.
    gl.glWaitSync(reinterpret_cast<GLsync>(newest->ready_), 0, GL_TIMEOUT_IGNORED);
    return newest;
}

std::shared_ptr<VideoFrameTextures::Picture> VideoFrameTextures::planes(const QVideoFrame& frame, quint64 serial)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !converts(frame))
        return nullptr;
    QOpenGLExtraFunctions& gl = *context->extraFunctions();
    const std::lock_guard lock(mutex_);
    std::shared_ptr<Picture>& newest = uploaded_.newest;
    if (!newest || newest->serial_ != serial) {
        // Planes are sized afresh by the upload; any free set will do.
        std::shared_ptr<Picture> into = freePicture(uploaded_, {});
        if (!into || !upload(frame, into->planes_))
            return nullptr;
        into->size_ = frame.size();
        into->serial_ = serial;
        into->ready_ = reinterpret_cast<std::uintptr_t>(gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        // Other contexts wait on the fence; it must reach the GPU.
        gl.glFlush();
        newest = std::move(into);
        ++uploads_;
    }
    gl.glWaitSync(reinterpret_cast<GLsync>(newest->ready_), 0, GL_TIMEOUT_IGNORED);
    return newest;
}

bool VideoFrameTextures::mapsTexelsOntoPixels(const QMatrix4x4& transform, const QRectF& target, const QRectF& source,
                                              const QSize& texture, const QRect& viewport)
{
    constexpr double tolerance = 0.01;
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < tolerance; };
    const auto pixel = [&](const QPointF& point) {
        const QVector4D clip = transform * QVector4D(float(point.x()), float(point.y()), 0.0f, 1.0f);
        if (clip.w() == 0.0f)
            return QPointF(std::nan(""), std::nan(""));
        return QPointF(viewport.x() + (clip.x() / clip.w() + 1.0) / 2.0 * viewport.width(),
                       viewport.y() + (clip.y() / clip.w() + 1.0) / 2.0 * viewport.height());
    };
    const QPointF first = pixel(target.topLeft());
    const QPointF last = pixel(target.bottomRight());
    const double texelsWide = source.width() * texture.width();
    const double texelsHigh = source.height() * texture.height();
    return std::abs(std::abs(last.x() - first.x()) - texelsWide) < tolerance
        && std::abs(std::abs(last.y() - first.y()) - texelsHigh) < tolerance && whole(first.x()) && whole(first.y())
        && whole(source.x() * texture.width()) && whole(source.y() * texture.height());
}

bool VideoFrameTextures::draw(const Picture& planes, const QMatrix4x4& transform, const QRectF& target,
                              const QRectF& source)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return false;
    QOpenGLExtraFunctions& gl = *context->extraFunctions();
    const std::lock_guard lock(mutex_);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_STENCIL_TEST);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLuint vertexArray = 0;
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindVertexArray(vertexArray);
    const bool drawn = useProgram(planes.planes_, transform, target, source);
    if (drawn)
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.glBindVertexArray(0);
    gl.glDeleteVertexArrays(1, &vertexArray);
    return drawn;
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

quint64 VideoFrameTextures::uploads() const
{
    const std::lock_guard lock(mutex_);
    return uploads_;
}

// An entry of the pool that no window holds (of `size` where the entry is a
// texture of that size); its readers' fences are waited for (on the GPU)
// before it is written again. Under the lock.
std::shared_ptr<VideoFrameTextures::Picture> VideoFrameTextures::freePicture(Pool& pool, QSize size)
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
    for (auto it = pool.pictures.begin(); it != pool.pictures.end();) {
        Picture& picture = **it;
        // Held only here and not the newest: no window shows it any more.
        const bool unused = it->use_count() == 1 && *it != pool.newest;
        if (unused && picture.size_ != size && picture.texture_) {
            forget(picture);
            gl.glDeleteTextures(1, &picture.texture_);
            it = pool.pictures.erase(it);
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
    if (!size.isEmpty()) {
        gl.glGenTextures(1, &made->texture_);
        gl.glBindTexture(GL_TEXTURE_2D, made->texture_);
        gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.width(), size.height());
        setLinearClamped(gl);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
    }
    pool.pictures.push_back(made);
    return made;
}

// Maps the frame and uploads its planes into `into` (textures made or
// remade at the planes' sizes), with how to read them. Under the lock.
//
// A frame of three planes goes up as two textures: its luma, and its two
// chroma planes side by side in one (as NV12 stores them), read as
// interleaved chroma. Mesa's software rasteriser spends nearly all of a
// movie's drawing in filtered texture reads, one per texture a pixel reads,
// so two reads a pixel instead of three; weaving the two small planes
// together costs the CPU a fraction of that.
bool VideoFrameTextures::upload(const QVideoFrame& source, Planes& into)
{
    QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
    VideoPlaneLayout layout = *VideoPlaneLayout::of(source.pixelFormat());
    QVideoFrame frame = source;
    if (!frame.map(QVideoFrame::ReadOnly))
        return false;
    const QVideoFrameFormat format = frame.surfaceFormat();
    SavedState saved(gl);

    // Where each uploaded plane's bytes are, and their row length in bytes.
    std::array<const uchar*, 3> bits{};
    std::array<int, 3> strides{};
    bool uploaded = frame.planeCount() >= layout.planeCount;
    for (int i = 0; uploaded && i < layout.planeCount; ++i) {
        const VideoPlaneLayout::Plane& plane = layout.planes[i];
        const int framePlane = layout.sampling == VideoPlaneLayout::Sampling::threePlanes ? layout.planeOrder[i] : i;
        const QSize planeSize = VideoPlaneLayout::planeSize(frame.size(), plane);
        const int stride = frame.bytesPerLine(framePlane);
        if (stride % plane.bytesPerTexel != 0 || stride / plane.bytesPerTexel < planeSize.width()
            || frame.mappedBytes(framePlane)
                < stride * (planeSize.height() - 1) + planeSize.width() * plane.bytesPerTexel) {
            uploaded = false;
            break;
        }
        bits[i] = frame.bits(framePlane);
        strides[i] = stride;
    }
    if (uploaded && layout.sampling == VideoPlaneLayout::Sampling::threePlanes) {
        const QSize chroma = VideoPlaneLayout::planeSize(frame.size(), layout.planes[1]);
        interleaved_.resize(std::size_t(chroma.width()) * chroma.height() * 2);
        uchar* out = interleaved_.data();
        for (int y = 0; y < chroma.height(); ++y) {
            const uchar* u = bits[1] + std::ptrdiff_t(y) * strides[1];
            const uchar* v = bits[2] + std::ptrdiff_t(y) * strides[2];
            for (int x = 0; x < chroma.width(); ++x) {
                *out++ = u[x];
                *out++ = v[x];
            }
        }
        layout.sampling = VideoPlaneLayout::Sampling::interleavedUV;
        layout.planeCount = 2;
        layout.planes[1].bytesPerTexel = 2;
        bits[1] = interleaved_.data();
        strides[1] = chroma.width() * 2;
    }
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; uploaded && i < layout.planeCount; ++i) {
        const VideoPlaneLayout::Plane& plane = layout.planes[i];
        const QSize planeSize = VideoPlaneLayout::planeSize(frame.size(), plane);
        gl.glActiveTexture(GL_TEXTURE0 + i);
        if (!into.textures[i] || into.sizes[i] != planeSize || into.bytesPerTexel[i] != plane.bytesPerTexel) {
            if (into.textures[i])
                gl.glDeleteTextures(1, &into.textures[i]);
            gl.glGenTextures(1, &into.textures[i]);
            gl.glBindTexture(GL_TEXTURE_2D, into.textures[i]);
            gl.glTexStorage2D(GL_TEXTURE_2D, 1, internalFormat(plane.bytesPerTexel), planeSize.width(),
                              planeSize.height());
            setLinearClamped(gl);
            into.sizes[i] = planeSize;
            into.bytesPerTexel[i] = plane.bytesPerTexel;
        }
        gl.glBindTexture(GL_TEXTURE_2D, into.textures[i]);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, strides[i] / plane.bytesPerTexel);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, planeSize.width(), planeSize.height(),
                           textureFormat(plane.bytesPerTexel), GL_UNSIGNED_BYTE, bits[i]);
    }
    frame.unmap();
    if (!uploaded)
        return false;
    into.fetch = fetchOf(layout.sampling);
    const auto [matrix, offset] = colourTransform(layout, format);
    into.colourMatrix = matrix;
    into.colourOffset = offset;
    into.bottomUp = format.scanLineDirection() == QVideoFrameFormat::BottomToTop;
    return true;
}

// Makes (once) and uses the program that reads `planes`, their textures
// bound to units 0-2. Under the lock.
bool VideoFrameTextures::useProgram(const Planes& planes, const QMatrix4x4& transform, const QRectF& target,
                                    const QRectF& source)
{
    QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
    if (!gl_)
        gl_ = std::make_unique<Gl>();
    Gl::Program& program = gl_->programs[planes.fetch];
    if (program.failed)
        return false;
    if (!program.name) {
        const QByteArray prelude = "#version 330 core\n#define FETCH " + QByteArray::number(planes.fetch) + "\n";
        const GLuint vertex = compile(gl, GL_VERTEX_SHADER, vertexSource);
        const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, fragmentSource, prelude.constData());
        GLint linked = 0;
        if (vertex && fragment) {
            program.name = gl.glCreateProgram();
            gl.glAttachShader(program.name, vertex);
            gl.glAttachShader(program.name, fragment);
            gl.glLinkProgram(program.name);
            gl.glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
        }
        gl.glDeleteShader(vertex);
        gl.glDeleteShader(fragment);
        if (!linked) {
            // Said once; frames of this kind then go the slower way.
            platform::log::error("Halcyonite: the video shader does not link; movie frames are converted on the CPU");
            gl.glDeleteProgram(program.name);
            program.name = 0;
            program.failed = true;
            return false;
        }
        program.colourMatrix = gl.glGetUniformLocation(program.name, "colourMatrix");
        program.colourOffset = gl.glGetUniformLocation(program.name, "colourOffset");
        program.transform = gl.glGetUniformLocation(program.name, "transform");
        program.target = gl.glGetUniformLocation(program.name, "target");
        program.source = gl.glGetUniformLocation(program.name, "source");
        program.bottomUp = gl.glGetUniformLocation(program.name, "bottomUp");
        gl.glUseProgram(program.name);
        for (int unit = 0; unit < 3; ++unit)
            gl.glUniform1i(gl.glGetUniformLocation(program.name, QByteArray("plane") + char('0' + unit)), unit);
    }
    gl.glUseProgram(program.name);
    for (int unit = 0; unit < 3; ++unit) {
        gl.glActiveTexture(GL_TEXTURE0 + unit);
        gl.glBindTexture(GL_TEXTURE_2D, planes.textures[unit]);
        gl.glBindSampler(unit, 0);
    }
    // Where every pixel of the window falls on the centre of a texel of the
    // first plane (the luma, or the whole of a packed frame: a movie shown
    // at its own size), the nearest texel is what filtering gives too, at a
    // quarter of the reads on a software rasteriser. A sampler, being this
    // context's own binding, leaves the shared texture's filter alone.
    GLint viewport[4] = {};
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    if (mapsTexelsOntoPixels(transform, target, source, planes.sizes[0],
                             QRect(viewport[0], viewport[1], viewport[2], viewport[3]))) {
        if (!gl_->nearestSampler) {
            gl.glGenSamplers(1, &gl_->nearestSampler);
            gl.glSamplerParameteri(gl_->nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.glSamplerParameteri(gl_->nearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.glSamplerParameteri(gl_->nearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.glSamplerParameteri(gl_->nearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        gl.glBindSampler(0, gl_->nearestSampler);
    }
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glUniformMatrix4fv(program.colourMatrix, 1, GL_FALSE, planes.colourMatrix.constData());
    gl.glUniform3f(program.colourOffset, planes.colourOffset.x(), planes.colourOffset.y(), planes.colourOffset.z());
    gl.glUniformMatrix4fv(program.transform, 1, GL_FALSE, transform.constData());
    gl.glUniform4f(program.target, float(target.x()), float(target.y()), float(target.width()), float(target.height()));
    gl.glUniform4f(program.source, float(source.x()), float(source.y()), float(source.width()), float(source.height()));
    gl.glUniform1i(program.bottomUp, planes.bottomUp);
    return true;
}

// Uploads the frame's planes and draws them into `into`. Under the lock.
bool VideoFrameTextures::convert(const QVideoFrame& frame, Picture& into)
{
    QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
    if (!gl_)
        gl_ = std::make_unique<Gl>();
    if (!upload(frame, gl_->planes))
        return false;
    SavedState saved(gl);
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, into.texture_, 0);
    bool drawn = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (drawn) {
        GLuint vertexArray = 0;
        gl.glGenVertexArrays(1, &vertexArray);
        gl.glBindVertexArray(vertexArray);
        const QSizeF size(into.size_);
        gl.glViewport(0, 0, into.size_.width(), into.size_.height());
        // Row 0 of the texture, the bottom of GL's picture, is the picture's top.
        QMatrix4x4 transform;
        transform.ortho(0.0f, float(size.width()), 0.0f, float(size.height()), -1.0f, 1.0f);
        drawn = useProgram(gl_->planes, transform, QRectF(QPointF(), size), QRectF(0, 0, 1, 1));
        if (drawn)
            gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.glBindVertexArray(0);
        gl.glDeleteVertexArrays(1, &vertexArray);
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    if (!drawn)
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
    if (!gl_ && converted_.pictures.empty() && uploaded_.pictures.empty())
        return;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    if (!QOpenGLContext::currentContext()) {
        QOpenGLContext* share = QOpenGLContext::globalShareContext();
        if (!share || !QCoreApplication::instance()
            || QThread::currentThread() != QCoreApplication::instance()->thread())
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
    const auto deletePlanes = [&gl](Planes& planes) {
        for (GLuint& texture : planes.textures)
            if (texture)
                gl.glDeleteTextures(1, &texture);
        planes = {};
    };
    for (Pool* pool : {&converted_, &uploaded_}) {
        for (const auto& picture : pool->pictures) {
            for (std::uintptr_t fence : picture->readerFences_)
                gl.glDeleteSync(reinterpret_cast<GLsync>(fence));
            if (picture->ready_)
                gl.glDeleteSync(reinterpret_cast<GLsync>(picture->ready_));
            if (picture->texture_)
                gl.glDeleteTextures(1, &picture->texture_);
            deletePlanes(picture->planes_);
        }
        *pool = {};
    }
    if (gl_) {
        deletePlanes(gl_->planes);
        for (const Gl::Program& program : gl_->programs)
            if (program.name)
                gl.glDeleteProgram(program.name);
        if (gl_->nearestSampler)
            gl.glDeleteSamplers(1, &gl_->nearestSampler);
        gl_.reset();
    }
    if (context)
        context->doneCurrent();
}

} // namespace halcyonite
