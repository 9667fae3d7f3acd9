#pragma once
// The math curve's points and chunk boxes in GPU memory, for the math draw.
//
// An animated curve is rewritten every frame while the frames before it may
// still be drawing from the points they were given: GL does not order a CPU
// write through a mapped buffer after the draws already committed. So the
// buffer keeps a few copies ("slots"): a draw marks the slot it binds as read
// until its command buffer completes, and a write goes to a slot no
// unfinished command buffer reads - a new one when all are busy. A still
// curve is written once and bound from one slot forever.
//
// Render thread only (completed handlers run there too).

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/MathCurveBuffer.h"

namespace halcyonite {

namespace gpu {
class Buffer;
class CommandBuffer;
class Device;
} // namespace gpu

class GpuMathCurveBuffer final : public MathCurveBuffer {
public:
    // Null when the device cannot make the first slot.
    static std::shared_ptr<GpuMathCurveBuffer> make(std::shared_ptr<gpu::Device> device, std::size_t length);
    static MathCurveBufferFactory factory(std::shared_ptr<gpu::Device> device);

    std::size_t length() const override { return length_; }
    void write(std::span<const MathCurvePoint> points, std::span<const MathCurveChunkBox> boxes) override;

    // The buffer holding the last points written, marked as read by
    // `commandBuffer` until it completes.
    std::shared_ptr<gpu::Buffer> bindFor(gpu::CommandBuffer& commandBuffer);

    std::size_t slotCount() const { return slots_.size(); }

    GpuMathCurveBuffer(std::shared_ptr<gpu::Device> device, std::size_t length, std::shared_ptr<gpu::Buffer> first);

private:
    struct Slot {
        std::shared_ptr<gpu::Buffer> buffer;
        std::shared_ptr<int> readers; // unfinished command buffers that bound it
    };

    Slot* writableSlot();

    std::shared_ptr<gpu::Device> device_;
    std::size_t length_;
    std::vector<Slot> slots_;
    std::size_t current_ = 0;
};

} // namespace halcyonite
