#include "engine/GpuMathCurveBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Device.h"

namespace halcyonite {

std::shared_ptr<GpuMathCurveBuffer> GpuMathCurveBuffer::make(std::shared_ptr<gpu::Device> device, std::size_t length)
{
    if (!device)
        return nullptr;
    auto first = device->makeBuffer(std::max(length, MathCurveChunkBox::drawnRowBytes));
    if (!first || !first->isValid() || !first->contents())
        return nullptr;
    return std::make_shared<GpuMathCurveBuffer>(std::move(device), length, std::move(first));
}

MathCurveBufferFactory GpuMathCurveBuffer::factory(std::shared_ptr<gpu::Device> device)
{
    return [device = std::move(device)](std::size_t length) -> std::shared_ptr<MathCurveBuffer> {
        return make(device, length);
    };
}

GpuMathCurveBuffer::GpuMathCurveBuffer(std::shared_ptr<gpu::Device> device, std::size_t length,
                                       std::shared_ptr<gpu::Buffer> first)
    : device_(std::move(device)), length_(length)
{
    first->label = "math curve";
    slots_.push_back({std::move(first), std::make_shared<int>(0)});
}

void GpuMathCurveBuffer::write(std::span<const MathCurvePoint> points, std::span<const MathCurveChunkBox> boxes)
{
    Slot* slot = writableSlot();
    auto* contents = static_cast<std::byte*>(slot->buffer->contents());
    const std::size_t pointBytes = std::min(points.size_bytes(), length_);
    if (pointBytes > 0)
        std::memcpy(contents, points.data(), pointBytes);
    const std::size_t boxOffset =
        std::min(MathCurveChunkBox::firstBoxPoint(points.size()) * sizeof(MathCurvePoint), length_);
    const std::size_t boxBytes = std::min(boxes.size_bytes(), length_ - boxOffset);
    if (boxBytes > 0)
        std::memcpy(contents + boxOffset, boxes.data(), boxBytes);
    current_ = static_cast<std::size_t>(slot - slots_.data());
}

namespace {

// One command buffer's claim on a slot: given up when the command buffer
// completes, or when it is dropped without ever being committed.
class ReadClaim {
public:
    explicit ReadClaim(std::shared_ptr<int> readers) : readers_(std::move(readers)) { ++*readers_; }
    ~ReadClaim() { release(); }
    ReadClaim(const ReadClaim&) = delete;
    ReadClaim& operator=(const ReadClaim&) = delete;

    void release()
    {
        if (readers_)
            --*std::exchange(readers_, nullptr);
    }

private:
    std::shared_ptr<int> readers_;
};

} // namespace

std::shared_ptr<gpu::Buffer> GpuMathCurveBuffer::bindFor(gpu::CommandBuffer& commandBuffer)
{
    Slot& slot = slots_[current_];
    commandBuffer.addCompletedHandler(
        [claim = std::make_shared<ReadClaim>(slot.readers)](gpu::CommandBuffer&) { claim->release(); });
    return slot.buffer;
}

GpuMathCurveBuffer::Slot* GpuMathCurveBuffer::writableSlot()
{
    // The current slot first: a curve nobody is drawing from is rewritten in place.
    if (*slots_[current_].readers == 0)
        return &slots_[current_];
    for (Slot& slot : slots_) {
        if (*slot.readers == 0)
            return &slot;
    }
    auto buffer = device_->makeBuffer(std::max(length_, MathCurveChunkBox::drawnRowBytes));
    if (buffer && buffer->isValid() && buffer->contents()) {
        buffer->label = "math curve";
        slots_.push_back({std::move(buffer), std::make_shared<int>(0)});
        return &slots_.back();
    }
    // No memory for another copy: overwrite the current one. A frame still in
    // flight may then show part of the new curve, which beats showing none.
    return &slots_[current_];
}

} // namespace halcyonite
