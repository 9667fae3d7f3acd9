// The two-drawable chain and the hand-off of finished frames to a consumer.

#include <epoxy/gl.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "GpuTestSupport.h"

namespace halcyonite::gpu::testing {
namespace {

class DrawableLayerTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        layer = device->makeDrawableLayer();
        layer->setDrawableSize(4, 3);
    }

    void TearDown() override
    {
        layer.reset();
        GpuTest::TearDown();
    }

    // Clears the drawable to `red` (0 ... 1), presents it and commits.
    void presentCleared(const std::shared_ptr<Drawable>& drawable, double red)
    {
        auto commandBuffer = queue->makeCommandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = drawable->texture();
        pass.colorAttachment.loadAction = LoadAction::clear;
        pass.colorAttachment.clearColor = {red, 0, 0, 1};
        commandBuffer->makeRenderCommandEncoder(pass)->endEncoding();
        commandBuffer->present(drawable);
        commandBuffer->commit();
    }

    std::shared_ptr<DrawableLayer> layer;
};

TEST_F(DrawableLayerTest, ThirdDrawableIsNoneWhileTwoAreOut)
{
    auto first = layer->nextDrawable();
    auto second = layer->nextDrawable();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first->texture(), second->texture());
    EXPECT_EQ(first->texture()->pixelFormat(), PixelFormat::bgra8Unorm);
    EXPECT_EQ(first->texture()->width(), 4u);
    EXPECT_EQ(first->texture()->height(), 3u);
    EXPECT_EQ(layer->nextDrawable(), nullptr);
    EXPECT_EQ(layer->drawablesInUse(), 2);

    // A drawable let go without presenting goes back, texture and all.
    auto firstTexture = first->texture();
    first.reset();
    auto again = layer->nextDrawable();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->texture(), firstTexture);
}

TEST_F(DrawableLayerTest, PresentingHandsTheFinishedTextureToTheConsumer)
{
    std::vector<std::shared_ptr<PresentedDrawable>> held;
    std::vector<Bgra> firstPixels;
    layer->setConsumer([&](std::shared_ptr<PresentedDrawable> frame) {
        if (held.empty())
            firstPixels = readBgra(*frame->texture());
        held.push_back(std::move(frame));
    });

    auto drawable = layer->nextDrawable();
    auto texture = drawable->texture();
    presentCleared(drawable, 1.0);
    drawable.reset(); // the renderer's reference goes at the end of its frame
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->texture(), texture);
    EXPECT_EQ(held[0]->sequence(), 1u);
    EXPECT_NE(held[0]->fence(), 0u);
    EXPECT_EQ(firstPixels[0], (Bgra{0, 0, 255, 255}));

    // The consumer keeps the first frame: one texture is left for drawing.
    auto next = layer->nextDrawable();
    ASSERT_TRUE(next);
    EXPECT_NE(next->texture(), texture);
    presentCleared(next, 0.5);
    next.reset();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[1]->sequence(), 2u);

    // Both held by the consumer: no drawable, the renderer skips the frame.
    EXPECT_EQ(layer->nextDrawable(), nullptr);
    held[0]->release();
    auto reused = layer->nextDrawable();
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->texture(), texture);
}

TEST_F(DrawableLayerTest, UncommittedPresentReachesNobodyAndFreesTheDrawable)
{
    int calls = 0;
    layer->setConsumer([&](std::shared_ptr<PresentedDrawable>) { ++calls; });
    {
        auto drawable = layer->nextDrawable();
        auto commandBuffer = queue->makeCommandBuffer();
        commandBuffer->present(drawable);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(layer->drawablesInUse(), 0);
}

TEST_F(DrawableLayerTest, WithoutAConsumerAPresentedFrameIsLetGo)
{
    auto drawable = layer->nextDrawable();
    presentCleared(drawable, 1.0);
    drawable.reset();
    EXPECT_EQ(layer->drawablesInUse(), 0);
}

TEST_F(DrawableLayerTest, SizeChangesMakeNewTexturesAndZeroSizeGivesNone)
{
    std::shared_ptr<PresentedDrawable> shown;
    layer->setConsumer([&](std::shared_ptr<PresentedDrawable> frame) { shown = std::move(frame); });
    auto drawable = layer->nextDrawable();
    presentCleared(drawable, 1.0);
    drawable.reset();

    layer->setDrawableSize(8, 2);
    auto resized = layer->nextDrawable();
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->texture()->width(), 8u);
    EXPECT_EQ(resized->texture()->height(), 2u);
    EXPECT_EQ(shown->texture()->width(), 4u); // the frame on show keeps its texture
    resized.reset();

    layer->setDrawableSize(0, 2);
    EXPECT_EQ(layer->nextDrawable(), nullptr);
}

// A consumer on another thread with its own context, shared with the render
// thread's, as the Qt Quick item is: it waits on the frame's fence in its
// own context, reads the texture, and releases the frame with a fence of its
// read. The render thread never waits on the CPU; it skips frames while both
// textures are out.
TEST_F(DrawableLayerTest, ConsumerOnASharedContextSeesEveryFrameItIsGiven)
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<PresentedDrawable>> inbox;
    bool finished = false;
    layer->setConsumer([&](std::shared_ptr<PresentedDrawable> frame) {
        std::lock_guard lock(mutex);
        inbox.push_back(std::move(frame));
        wake.notify_one();
    });

    std::vector<std::pair<uint64_t, uint8_t>> seen; // sequence, red byte
    std::string consumerError;
    HeadlessContextOptions options;
    options.shareWith = context.get();
    std::unique_ptr<HeadlessContext> consumerContext = HeadlessContext::create(options);
    consumerContext->doneCurrent();
    context->makeCurrent();
    std::thread consumer([&] {
        consumerContext->makeCurrent();
        std::shared_ptr<PresentedDrawable> onShow;
        for (;;) {
            std::shared_ptr<PresentedDrawable> frame;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !inbox.empty() || finished; });
                if (inbox.empty())
                    break;
                frame = std::move(inbox.front());
                inbox.pop_front();
            }
            frame->waitOnCurrentContext();
            const auto pixels = readBgra(*frame->texture());
            seen.emplace_back(frame->sequence(), pixels[0].r);
            // The newer frame replaces the one on show.
            if (onShow)
                onShow->release(reinterpret_cast<uintptr_t>(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)));
            glFlush();
            onShow = std::move(frame);
        }
        onShow.reset();
        consumerContext->doneCurrent();
    });

    int presented = 0;
    int skipped = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (presented < 6 && std::chrono::steady_clock::now() < deadline) {
        auto drawable = layer->nextDrawable();
        if (!drawable) {
            ++skipped;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        presentCleared(drawable, (presented + 1) * 40 / 255.0);
        ++presented;
    }
    {
        std::lock_guard lock(mutex);
        finished = true;
        wake.notify_one();
    }
    consumer.join();
    consumerContext.reset();
    context->makeCurrent();
    device->collectGarbage();

    ASSERT_EQ(presented, 6);
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, i + 1);
        EXPECT_NEAR(seen[i].second, (i + 1) * 40, 1) << "frame " << i + 1;
    }
    EXPECT_EQ(layer->drawablesInUse(), 0);
}

// A frame's fence is the command buffer's too. It must stay a sync as long
// as either still needs it - the queue until the work is done, the consumer
// until it lets the frame go, which may be on another thread and after the
// queue is done - and be deleted once both have let go.
TEST_F(DrawableLayerTest, AFrameFenceLastsUntilTheQueueAndTheConsumerHaveLetGo)
{
    enum class LetGo { beforeTheQueueIsDone, afterTheQueueIsDone, onAnotherThread };
    struct Case {
        const char* what;
        LetGo letGo;
    };
    const Case cases[] = {
        {"the consumer lets go first", LetGo::beforeTheQueueIsDone},
        {"the consumer keeps the frame after the queue is done", LetGo::afterTheQueueIsDone},
        {"the consumer lets go on another thread", LetGo::onAnotherThread},
    };
    std::shared_ptr<PresentedDrawable> shown;
    layer->setConsumer([&](std::shared_ptr<PresentedDrawable> frame) { shown = std::move(frame); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presentCleared(layer->nextDrawable(), 1.0);
        ASSERT_TRUE(shown);
        const auto sync = reinterpret_cast<GLsync>(shown->fence());
        ASSERT_TRUE(glIsSync(sync));
        if (c.letGo == LetGo::beforeTheQueueIsDone) {
            shown.reset();
            EXPECT_TRUE(glIsSync(sync)) << "the queue still waits on it";
            EXPECT_EQ(layer->drawablesInUse(), 0) << "the slot goes back as the consumer lets go";
            queue->waitUntilIdle();
        } else {
            queue->waitUntilIdle();
            EXPECT_TRUE(glIsSync(sync)) << "the consumer still holds the frame";
            shown->waitOnCurrentContext();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            if (c.letGo == LetGo::onAnotherThread) {
                std::thread([frame = std::move(shown)]() mutable { frame.reset(); }).join();
                EXPECT_TRUE(glIsSync(sync)) << "deleted on the render thread only";
                device->collectGarbage();
            } else {
                shown.reset();
            }
        }
        EXPECT_FALSE(glIsSync(sync));
        EXPECT_EQ(layer->drawablesInUse(), 0);
    }
}

TEST(NullDrawableLayerTest, ChainWorksWithoutAGpu)
{
    auto device = Device::makeNull();
    auto queue = device->makeCommandQueue();
    auto layer = device->makeDrawableLayer();
    layer->setDrawableSize(2, 2);
    std::shared_ptr<PresentedDrawable> shown;
    layer->setConsumer([&](std::shared_ptr<PresentedDrawable> frame) { shown = std::move(frame); });
    auto a = layer->nextDrawable();
    auto b = layer->nextDrawable();
    EXPECT_EQ(layer->nextDrawable(), nullptr);
    auto commandBuffer = queue->makeCommandBuffer();
    commandBuffer->present(a);
    commandBuffer->commit();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->texture(), a->texture());
    EXPECT_EQ(shown->fence(), 0u);
    EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::completed);
}

} // namespace
} // namespace halcyonite::gpu::testing
