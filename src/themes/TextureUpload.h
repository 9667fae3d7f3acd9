#pragma once
// Uploads a picture drawn on the CPU (a character atlas, a glyph, a sign
// text, a user's image) into a new texture the theme's shader samples.

#include <memory>

class QImage;

namespace halcyonite {

namespace gpu {
class Device;
class Texture;
} // namespace gpu

// A texture of the image's pixel size, rgba8Unorm, shader-read, holding the
// image as premultiplied RGBA (red first in memory), top row first. Null when
// the image is empty or the device cannot make the texture; the caller
// decides what to show instead.
std::shared_ptr<gpu::Texture> makeRGBATexture(const QImage& image, gpu::Device& device);

} // namespace halcyonite
