// Movie frames converted on the GPU (a real GL context on Mesa) against the
// picture Qt Multimedia makes of the same frame: every pixel format the video
// layer converts itself, synthetic frames in each and a real decoded clip,
// at the frame's size and smaller, converted into a texture and drawn from
// its planes as a window draws them; and a frame is converted (or uploaded)
// once however many contexts of the share group show it.
#include "DesktopTestSupport.h"
#include "VideoTestClip.h"

#include "engine/MediaVideoPlayer.h"
#include "engine/VideoFrameFeed.h"
#include "engine/VideoFrameTextures.h"
#include "engine/VideoPlaneLayout.h"

#include <QMatrix4x4>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

using namespace halcyonite;
using halcyonite::testing::waitUntil;

namespace {

// A context of Qt Quick's share group, current on this thread.
class SharedContext {
public:
    SharedContext()
    {
        // Without a share context the object stays not ok, and the fixture then skips its tests
        // rather than failing them.
        QOpenGLContext* share = QOpenGLContext::globalShareContext();
        if (!share)
            return;
        // A context can be made current only on a surface of a compatible format, so both take
        // theirs from the share context.
        surface_.setFormat(share->format());
        surface_.create();
        // Sharing and format take effect at create(), so they have to be set before it.
        context_.setShareContext(share);
        context_.setFormat(share->format());
        // A successful constructor leaves this context current on the thread in place of the one
        // before. The tests with two contexts use that: whatever follows the making of a second
        // one runs in the second.
        ok_ = context_.create() && makeCurrent();
    }
    bool ok() const { return ok_; }
    bool makeCurrent() { return context_.makeCurrent(&surface_); }

    // The texture's pixels, top row first.
    QImage read(unsigned texture, QSize size)
    {
        // This context must be current when read() is called. Textures are shared across the group
        // but framebuffers are not, so each read makes its own.
        QOpenGLExtraFunctions& gl = *context_.extraFunctions();
        GLuint framebuffer = 0;
        gl.glGenFramebuffers(1, &framebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        QImage image(size, QImage::Format_RGBA8888);
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // GL delivers row 0 of the framebuffer first and QImage stores its top row first, so the
        // picture comes out upright only if its top lies on row 0. Four bytes a pixel leave no
        // padding in the rows, which fits the pack alignment of 4.
        gl.glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glDeleteFramebuffers(1, &framebuffer);
        return image;
    }

private:
    // Declared before the context, so it is still there when the context is destroyed.
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    bool ok_ = false;
};

// The largest difference of any colour channel, and the mean one.
struct Difference {
    int largest = 0;
    double mean = 0;
};

// Compares colour only: the conversion to RGB32 leaves alpha out. Both images must hold pixels, as
// the mean of two empty ones would divide zero by zero; the callers check that first.
Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    // The worst possible result, so a wrong size fails whatever limits the caller sets.
    if (a.size() != b.size())
        return {255, 255};
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            for (int channel :
                 {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) {
                d.largest = std::max(d.largest, channel);
                sum += channel;
            }
        }
    // Three channels were added up for each pixel.
    d.mean = sum / (3.0 * x.width() * x.height());
    return d;
}

// A frame of `format` whose planes hold smooth ramps (every byte 16...240),
// so a change of filter between two converters shows little.
QVideoFrame rampFrame(QVideoFrameFormat::PixelFormat pixelFormat, QSize size,
                      QVideoFrameFormat::ColorSpace space = QVideoFrameFormat::ColorSpace_Undefined,
                      QVideoFrameFormat::ColorRange range = QVideoFrameFormat::ColorRange_Unknown)
{
    QVideoFrameFormat format(size, pixelFormat);
    format.setColorSpace(space);
    format.setColorRange(range);
    QVideoFrame frame(format);
    // The caller gets an invalid frame, which fails its check that the frame can be converted.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Dereferenced without a check, so this helper may be called only for formats that have a
    // layout.
    const VideoPlaneLayout layout = *VideoPlaneLayout::of(pixelFormat);
    const bool packed = layout.planeCount == 1;
    // The alpha byte of a packed texel: opaque.
    const int alpha = 6 - layout.rgbOrder[0] - layout.rgbOrder[1] - layout.rgbOrder[2];
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        uchar* bits = frame.bits(plane);
        const int stride = frame.bytesPerLine(plane);
        // Rows are worked out from the mapped size, so planes with fewer lines than the frame,
        // such as halved chroma, need no case of their own.
        const int rows = frame.mappedBytes(plane) / stride;
        // Four bytes for a packed format, two for the second plane of a two-plane format, where
        // both chroma values are interleaved, and one for any other plane.
        const int bytesPerTexel = packed ? 4 : plane == 1 && frame.planeCount() == 2 ? 2 : 1;
        // Counts the padding at the end of a row as well, so the ramp runs over the full stride
        // and every mapped byte is written.
        const int columns = stride / bytesPerTexel;
        for (int row = 0; row < rows; ++row)
            for (int byte = 0; byte < stride; ++byte) {
                const double u = double(byte / bytesPerTexel) / columns;
                const double v = double(row) / rows;
                // Numbers the components the same way in every layout: the three planes of I420
                // are 0, 1 and 2, while the second plane of NV12 gives 1 and 2 through its byte
                // position.
                const int channel = plane + byte % bytesPerTexel;
                // Component 0 rises to the right, 1 rises downwards and 2 falls to the right, so
                // swapped components or a flipped picture change the result visibly.
                const double ramp = channel == 0 ? u : channel == 1 ? v : channel == 2 ? 1 - u : 0.5;
                // A ramp of 0 gives 16, 0.5 gives 128 and 1 gives 240.
                bits[row * stride + byte] =
                    packed && byte % 4 == alpha ? 255 : uchar(16 + 224 * std::clamp(ramp, 0.0, 1.0));
            }
    }
    // The writing has to end before the frame can be mapped again for reading by the converters.
    frame.unmap();
    return frame;
}

class VideoFrameTexturesTest : public ::testing::Test {
protected:
    // A skip in SetUp() keeps the test body from running, so the tests can use context_ without
    // checking it.
    void SetUp() override
    {
        context_ = std::make_unique<SharedContext>();
        if (!context_->ok())
            GTEST_SKIP() << "no GL context of Qt Quick's share group";
    }

    // The frame through the GPU at `size`, read back.
    QImage converted(VideoFrameTextures& textures, const QVideoFrame& frame, QSize size, quint64 serial = 1)
    {
        // Null when the frame could not be converted; the callers take the null image as a
        // failure.
        const auto picture = textures.picture(frame, serial, size);
        if (!picture)
            return {};
        const QImage image = context_->read(picture->glTexture(), picture->size());
        // Given back after the pixels are read, since a texture let go may be reused for a later
        // frame.
        textures.letGo(picture);
        return image;
    }

    // The frame's planes drawn straight into a framebuffer of `size`, as a
    // window draws them, read back.
    QImage drawn(VideoFrameTextures& textures, const QVideoFrame& frame, QSize size, quint64 serial = 1)
    {
        const auto planes = textures.planes(frame, serial);
        if (!planes)
            return {};
        QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
        GLuint target = 0;
        GLuint framebuffer = 0;
        gl.glGenTextures(1, &target);
        gl.glBindTexture(GL_TEXTURE_2D, target);
        // Eight bits a channel, the same depth as the image it is read into, so reading back adds
        // no rounding.
        gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.width(), size.height());
        gl.glGenFramebuffers(1, &framebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        gl.glViewport(0, 0, size.width(), size.height());
        // The picture's top on the framebuffer's row 0, as read() reads it.
        QMatrix4x4 transform;
        // Bottom is 0 and top is the height, the reverse of a window's projection: y = 0 goes to
        // the lower edge in GL's terms, which is framebuffer row 0.
        transform.ortho(0.0f, float(size.width()), 0.0f, float(size.height()), -1.0f, 1.0f);
        // The target is in pixels of the framebuffer, the source in fractions of the frame; 0, 0,
        // 1, 1 is the whole of it.
        const bool ok = textures.draw(*planes, transform, QRectF(QPointF(), QSizeF(size)), QRectF(0, 0, 1, 1));
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glDeleteFramebuffers(1, &framebuffer);
        // Read before the texture is deleted, and through a framebuffer of read()'s own, so the
        // one used for drawing can go first.
        const QImage image = ok ? context_->read(target, size) : QImage();
        gl.glDeleteTextures(1, &target);
        textures.letGo(planes);
        return image;
    }

    using Way = QImage (VideoFrameTexturesTest::*)(VideoFrameTextures&, const QVideoFrame&, QSize, quint64);
    // Both helpers share one signature, so a test can run the same checks over the two paths a
    // frame can take to the screen.
    static std::array<std::pair<const char*, Way>, 2> ways()
    {
        return {{{"converted", &VideoFrameTexturesTest::converted},
                 {"drawn from the planes", &VideoFrameTexturesTest::drawn}}};
    }

    std::unique_ptr<SharedContext> context_;
};

} // namespace

// Only BT.601 video range here: Qt 6.4 turns full-range frames as if they
// were video range, and gives BT.709 frames the green of Cb and Cr swapped;
// those are held to the standards' own colours below.
TEST_F(VideoFrameTexturesTest, EveryFormatConvertedLooksAsQtMultimediaShowsIt)
{
    // Even in both directions, so the halved chroma planes come out whole at 48x32.
    const QSize frameSize(96, 64);
    // The RGB rows leave colour space and range at their zero values, undefined and unknown, since
    // their bytes are already colours and need no standard to be read.
    const struct {
        const char* what;
        QVideoFrameFormat::PixelFormat format;
        QVideoFrameFormat::ColorSpace space;
        QVideoFrameFormat::ColorRange range;
        QSize shown;
    } cases[] = {
        {"I420, colour space from the height", QVideoFrameFormat::Format_YUV420P,
         QVideoFrameFormat::ColorSpace_Undefined, QVideoFrameFormat::ColorRange_Unknown, frameSize},
        {"I420 shown smaller",
         QVideoFrameFormat::Format_YUV420P,
         QVideoFrameFormat::ColorSpace_BT601,
         QVideoFrameFormat::ColorRange_Video,
         {48, 32}},
        {"YV12", QVideoFrameFormat::Format_YV12, QVideoFrameFormat::ColorSpace_BT601,
         QVideoFrameFormat::ColorRange_Video, frameSize},
        {"NV12", QVideoFrameFormat::Format_NV12, QVideoFrameFormat::ColorSpace_BT601,
         QVideoFrameFormat::ColorRange_Video, frameSize},
        {"NV21", QVideoFrameFormat::Format_NV21, QVideoFrameFormat::ColorSpace_BT601,
         QVideoFrameFormat::ColorRange_Video, frameSize},
        {"AYUV", QVideoFrameFormat::Format_AYUV, QVideoFrameFormat::ColorSpace_BT601,
         QVideoFrameFormat::ColorRange_Video, frameSize},
        {"RGBA", QVideoFrameFormat::Format_RGBA8888, {}, {}, frameSize},
        {"RGBX", QVideoFrameFormat::Format_RGBX8888, {}, {}, frameSize},
        {"BGRA", QVideoFrameFormat::Format_BGRA8888, {}, {}, frameSize},
        {"BGRX", QVideoFrameFormat::Format_BGRX8888, {}, {}, frameSize},
        {"ARGB", QVideoFrameFormat::Format_ARGB8888, {}, {}, frameSize},
        {"XRGB", QVideoFrameFormat::Format_XRGB8888, {}, {}, frameSize},
        {"ABGR", QVideoFrameFormat::Format_ABGR8888, {}, {}, frameSize},
        {"XBGR", QVideoFrameFormat::Format_XBGR8888, {}, {}, frameSize},
    };
    for (const auto& [way, make] : ways())
        for (const auto& c : cases) {
            const QVideoFrame frame = rampFrame(c.format, frameSize, c.space, c.range);
            ASSERT_TRUE(VideoFrameTextures::converts(frame)) << c.what;
            // A new instance for each case: the serial is 1 every time, and an instance that had
            // already seen serial 1 could hand back the previous case's picture.
            VideoFrameTextures textures;
            // Default arguments do not apply in a call through a member pointer, so the serial is
            // passed here.
            const QImage ours = (this->*make)(textures, frame, c.shown, 1);
            ASSERT_FALSE(ours.isNull()) << c.what << ", " << way;
            QImage theirs = QVideoFrame(frame).toImage();
            ASSERT_FALSE(theirs.isNull()) << c.what;
            // Qt makes the picture at the frame's own size, so for the smaller case it is brought
            // to the same size before comparing.
            if (theirs.size() != c.shown)
                theirs = theirs.scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Two limits for two kinds of error: the largest difference catches a few badly wrong
            // pixels, while the mean catches a slight shift of the whole picture.
            const Difference d = compare(ours, theirs);
            EXPECT_LE(d.largest, 8) << c.what << ", " << way;
            EXPECT_LE(d.mean, 1.5) << c.what << ", " << way;
        }
}

TEST_F(VideoFrameTexturesTest, ADecodedClipLooksAsQtMultimediaShowsIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString movie = folder.filePath(QStringLiteral("bars.ogv"));
    QString error;
    ASSERT_TRUE(halcyonite::testing::makeTestClip(movie, QStringLiteral("smpte"), {320, 240}, 1.0, &error))
        << error.toStdString();
    // Declared outside the block below because the player holds on to it, and because its frame is
    // used after the player is gone.
    VideoFrameFeed feed;
    {
        MediaVideoPlayer player(feed);
        player.load(movie, videoQualitySettings(VideoQualityPreset::balanced));
        player.play(1.0f);
        // The serial is 0 until the first picture arrives. The wait of up to 30 seconds allows for
        // a slow start of the decoder.
        ASSERT_TRUE(waitUntil([&] { return feed.serial() > 0; }, 30000));
        player.pause();
    }
    // The GL calls below need the fixture's context current on this thread, whatever was made
    // current during playback.
    ASSERT_TRUE(context_->makeCurrent());
    const QVideoFrame frame = feed.frame();
    ASSERT_TRUE(frame.isValid()) << "the decoder's frames are in a format the GPU converts";
    const QImage theirs = feed.image();
    for (const auto& [way, make] : ways()) {
        VideoFrameTextures textures;
        const QImage ours = (this->*make)(textures, frame, feed.pictureSize(), 1);
        ASSERT_FALSE(ours.isNull()) << way;
        // The pixel positions below are used on both images, so they must agree in size.
        ASSERT_EQ(theirs.size(), ours.size());
        // The bars' edges may fall a chroma sample apart between the two; the
        // bars themselves match.
        const Difference d = compare(ours, theirs);
        EXPECT_LE(d.mean, 2.0) << way;
        // Points well inside the flat areas of the test pattern. Its upper part has seven bars of
        // about 320 / 7 = 46 pixels, so x = 20, 120 and 300 fall in the first, third and seventh,
        // clear of the edges.
        for (const QPoint at : {QPoint(20, 60), QPoint(120, 60), QPoint(300, 60), QPoint(40, 220), QPoint(200, 220)}) {
            const QRgb p = ours.pixel(at);
            const QRgb q = theirs.pixel(at);
            EXPECT_LE(
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}),
                4)
                << at.x() << "," << at.y() << ", " << way;
        }
    }
}

TEST_F(VideoFrameTexturesTest, AFrameIsConvertedOnceForEveryContextThatShowsIt)
{
    VideoFrameTextures textures;
    const QSize size(64, 48);
    const QVideoFrame first = rampFrame(QVideoFrameFormat::Format_YUV420P, size);
    const QVideoFrame second = rampFrame(QVideoFrameFormat::Format_NV12, size);

    auto shownHere = textures.picture(first, 1, size);
    ASSERT_TRUE(shownHere);
    // Becomes current as it is made, so the next request comes from the second context.
    SharedContext other;
    ASSERT_TRUE(other.ok());
    // The same serial as before, which is how the textures know that this frame is already
    // converted.
    auto shownThere = textures.picture(first, 1, size);
    EXPECT_EQ(shownThere, shownHere) << "the second window samples the same texture";
    EXPECT_EQ(textures.conversions(), 1u);
    const QImage firstPicture = other.read(shownThere->glTexture(), size);

    // A new frame while both still show the first: another texture.
    const auto next = textures.picture(second, 2, size);
    ASSERT_TRUE(next);
    // The first texture is still held twice, so writing the new frame into it would change what
    // both contexts are showing.
    EXPECT_NE(next->glTexture(), shownHere->glTexture());
    EXPECT_EQ(textures.conversions(), 2u);
    EXPECT_EQ(other.read(shownHere->glTexture(), size), firstPicture) << "a texture still shown is left alone";

    // Let go by both: the next frame reuses it.
    const unsigned reusable = shownHere->glTexture();
    textures.letGo(std::move(shownThere));
    // The first handle was taken in the fixture's context, so that one is made current again
    // before it is let go.
    ASSERT_TRUE(context_->makeCurrent());
    textures.letGo(std::move(shownHere));
    // The texture of next is still held, so the one just freed is the only one to reuse. The frame
    // is the first one again but under serial 3, and it is converted anew: the serial decides, not
    // the frame's content.
    const auto third = textures.picture(first, 3, size);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->glTexture(), reusable);
    EXPECT_EQ(textures.conversions(), 3u);
}

TEST_F(VideoFrameTexturesTest, AFramesPlanesAreUploadedOnceForEveryContextThatDrawsThem)
{
    VideoFrameTextures textures;
    const QSize size(64, 48);
    const QVideoFrame first = rampFrame(QVideoFrameFormat::Format_YUV420P, size);
    const QVideoFrame second = rampFrame(QVideoFrameFormat::Format_NV12, size);

    auto drawnHere = textures.planes(first, 1);
    ASSERT_TRUE(drawnHere);
    SharedContext other;
    ASSERT_TRUE(other.ok());
    // Asked from the second context under the same serial, so the planes already uploaded must
    // come back.
    auto drawnThere = textures.planes(first, 1);
    EXPECT_EQ(drawnThere, drawnHere) << "the second window draws the same planes";
    EXPECT_EQ(textures.uploads(), 1u);
    EXPECT_EQ(textures.conversions(), 0u) << "nothing drawn in between";

    // A new frame while both still draw the first: other planes.
    const auto next = textures.planes(second, 2);
    ASSERT_TRUE(next);
    // The first plane's texture stands for the whole set, as every layout has at least one plane.
    EXPECT_NE(next->planes().textures[0], drawnHere->planes().textures[0]);
    EXPECT_EQ(textures.uploads(), 2u);

    // Let go by both: the next frame reuses them.
    const unsigned reusable = drawnHere->planes().textures[0];
    textures.letGo(std::move(drawnThere));
    ASSERT_TRUE(context_->makeCurrent());
    textures.letGo(std::move(drawnHere));
    // Of the same format and size as the planes just let go, so their textures fit it. The new
    // serial still means a new upload into them.
    const auto third = textures.planes(first, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->planes().textures[0], reusable);
    EXPECT_EQ(textures.uploads(), 3u);
}

// Reference colours of the two standards, as a decoder stores them.
TEST(VideoPlaneLayout, StoredColoursBecomeTheColoursOfTheirStandardAndRange)
{
    // Stored bytes and the colour they stand for. BT.601 red in video range: 1.164 * (81 - 16) +
    // 1.596 * (240 - 128) is about 254, within the 3 steps allowed. The second row leaves the
    // range unknown, which has to be read as video range.
    const struct {
        const char* what;
        QVideoFrameFormat::ColorSpace space;
        QVideoFrameFormat::ColorRange range;
        int y, cb, cr;
        QColor expected;
    } cases[] = {
        {"BT.601 video range black", QVideoFrameFormat::ColorSpace_BT601, QVideoFrameFormat::ColorRange_Video, 16, 128,
         128, QColor(0, 0, 0)},
        {"BT.601 video range white", QVideoFrameFormat::ColorSpace_BT601, QVideoFrameFormat::ColorRange_Unknown, 235,
         128, 128, QColor(255, 255, 255)},
        {"BT.601 red", QVideoFrameFormat::ColorSpace_BT601, QVideoFrameFormat::ColorRange_Video, 81, 90, 240,
         QColor(255, 0, 0)},
        {"BT.601 green", QVideoFrameFormat::ColorSpace_BT601, QVideoFrameFormat::ColorRange_Video, 145, 54, 34,
         QColor(0, 255, 0)},
        {"BT.709 red", QVideoFrameFormat::ColorSpace_BT709, QVideoFrameFormat::ColorRange_Video, 63, 102, 240,
         QColor(255, 0, 0)},
        {"BT.709 blue", QVideoFrameFormat::ColorSpace_BT709, QVideoFrameFormat::ColorRange_Video, 32, 240, 118,
         QColor(0, 0, 255)},
        {"BT.601 full range black", QVideoFrameFormat::ColorSpace_BT601, QVideoFrameFormat::ColorRange_Full, 0, 128,
         128, QColor(0, 0, 0)},
        {"BT.601 full range white", QVideoFrameFormat::ColorSpace_BT601, QVideoFrameFormat::ColorRange_Full, 255, 128,
         128, QColor(255, 255, 255)},
        {"BT.601 full range red", QVideoFrameFormat::ColorSpace_BT601, QVideoFrameFormat::ColorRange_Full, 76, 85, 255,
         QColor(255, 0, 0)},
    };
    for (const auto& c : cases) {
        // Just describes the colours: no frame is made, as the matrix depends on the format's
        // description alone.
        QVideoFrameFormat format({64, 48}, QVideoFrameFormat::Format_NV12);
        format.setColorSpace(c.space);
        format.setColorRange(c.range);
        // The bytes are scaled to 0 to 1, as a shader gets them from a texture. The fourth
        // component is 1 so that the matrix can also carry the offsets of black level and chroma
        // centre.
        const QVector4D rgb =
            VideoPlaneLayout::colourMatrix(format) * QVector4D(c.y / 255.0f, c.cb / 255.0f, c.cr / 255.0f, 1.0f);
        // Rounded sample values can land slightly outside 0 to 1, so they are clamped before being
        // turned back into a byte, as a render target would do.
        const auto channel = [](float value) { return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
        EXPECT_NEAR(channel(rgb.x()), c.expected.red(), 3) << c.what;
        EXPECT_NEAR(channel(rgb.y()), c.expected.green(), 3) << c.what;
        EXPECT_NEAR(channel(rgb.z()), c.expected.blue(), 3) << c.what;
    }
    // Without a colour space: HD lines are BT.709, fewer are BT.601.
    QVideoFrameFormat hd({1920, 1080}, QVideoFrameFormat::Format_YUV420P);
    QVideoFrameFormat sd({720, 576}, QVideoFrameFormat::Format_YUV420P);
    // Copies of hd that differ from it in the colour space alone, so equal matrices show which
    // standard was chosen for it.
    QVideoFrameFormat bt709 = hd;
    bt709.setColorSpace(QVideoFrameFormat::ColorSpace_BT709);
    QVideoFrameFormat bt601 = hd;
    bt601.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
    EXPECT_EQ(VideoPlaneLayout::colourMatrix(hd), VideoPlaneLayout::colourMatrix(bt709));
    EXPECT_EQ(VideoPlaneLayout::colourMatrix(sd), VideoPlaneLayout::colourMatrix(bt601));
    // Keeps the two checks above meaningful: if both standards gave the same matrix, they would
    // pass whichever was chosen.
    EXPECT_NE(VideoPlaneLayout::colourMatrix(bt601), VideoPlaneLayout::colourMatrix(bt709));
}

// Only a picture shown at its own size, on whole pixels, is read without
// filtering: anything else would show its texels as blocks.
TEST(VideoFrameTexturesPlacement, TexelsFallOnPixelsOnlyAtTheFramesOwnSizeOnWholePixels)
{
    const QSize window(1920, 1080);
    QMatrix4x4 projection; // as Qt Quick's for the whole window
    projection.ortho(0.0f, float(window.width()), float(window.height()), 0.0f, -1.0f, 1.0f);
    const QRectF whole(0, 0, 1, 1);
    // Both size and position have to fit. The crop from 0.25 over 0.75 of 2560 starts at texel 640
    // and takes 1920 texels for 1920 pixels, so it fits; starting at 0.5 / 2561 it begins half a
    // texel in and does not. Stretching 1000 rows over 1080 shows that one wrong direction is
    // enough.
    const struct {
        const char* name;
        QRectF target;
        QRectF source;
        QSize texture;
        bool onPixels;
    } cases[] = {
        {"full screen at its own size", {0, 0, 1920, 1080}, whole, {1920, 1080}, true},
        {"smaller, centred on whole pixels", {320, 180, 1280, 720}, whole, {1280, 720}, true},
        {"smaller, centred on half pixels", {320.5, 180, 1280, 720}, whole, {1280, 720}, false},
        {"scaled up", {0, 0, 1920, 1080}, whole, {1280, 720}, false},
        {"scaled down", {0, 0, 1280, 720}, whole, {1920, 1080}, false},
        {"a crop of whole texels", {0, 0, 1920, 1080}, {0.25, 0.0, 0.75, 1.0}, {2560, 1080}, true},
        {"a crop of half texels", {0, 0, 1920, 1080}, {0.5 / 2561, 0.0, 1920.0 / 2561, 1.0}, {2561, 1080}, false},
        {"stretched one way", {0, 0, 1920, 1080}, whole, {1920, 1000}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoFrameTextures::mapsTexelsOntoPixels(projection, c.target, c.source, c.texture,
                                                           QRect(QPoint(0, 0), window)),
                  c.onPixels)
            << c.name;
}

TEST(VideoPlaneLayout, FormatsWithoutALayoutAreLeftToQtMultimedia)
{
    // Covers 4:2:2, 10-bit, compressed and grey-only frames.
    for (const auto format :
         {QVideoFrameFormat::Format_YUV422P, QVideoFrameFormat::Format_UYVY, QVideoFrameFormat::Format_YUYV,
          QVideoFrameFormat::Format_P010, QVideoFrameFormat::Format_Jpeg, QVideoFrameFormat::Format_Y8}) {
        EXPECT_FALSE(VideoPlaneLayout::of(format).has_value()) << int(format);
        // The frame-level answer must agree with the layout's, so that such a frame is never sent
        // down the GPU path without a layout to read it by.
        const QVideoFrame frame(QVideoFrameFormat({16, 16}, format));
        EXPECT_FALSE(VideoFrameTextures::converts(frame)) << int(format);
    }
}
