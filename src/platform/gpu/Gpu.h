#pragma once

// halcyonite::gpu - the engine's GPU: a small layer of devices, queues,
// command buffers and encoders over OpenGL 4.5 core.
//
// WHAT IT DOES
//   The renderer, the field builder and the theme engines talk to a GPU in
//   terms of a device, a command queue, command buffers with compute, render
//   and blit encoders, pipelines made from named shader functions, textures,
//   buffers and a two-drawable layer. This layer gives them exactly that and
//   turns it into GL on the render thread:
//   - Device: buffers, textures, libraries, pipelines, queues, layers; limits
//   - Library / Function: GLSL files with named sections, looked up by name,
//     compiled on first use (see Library.h for the section convention)
//   - CommandQueue / CommandBuffer: record, commit, completed handlers
//   - ComputeCommandEncoder, RenderCommandEncoder, BlitCommandEncoder
//   - Texture (row 0 is the top, everywhere), Buffer (persistently mapped)
//   - DrawableLayer / Drawable / PresentedDrawable: two bgra8 textures and
//     the hand-off to whoever shows them
//   - HeadlessContext: a surfaceless EGL context for tests and tools
//   - CommandObserver / CommandCounter: the test seam; Device::makeNull():
//     the same API with no GL underneath; Device::setValidation: GL errors
//     become a failed commit naming the command
//
// WHAT IT DOES NOT DO
//   - make or own the app's GL context (Device wraps whatever is current)
//   - depth or stencil, multisampling, vertex descriptors, more than one
//     colour attachment, texture arrays, cube maps, mipmap generation
//   - track hazards per resource: it is conservative instead, with a full
//     memory barrier after every dispatch, render pass and blit
//   - partial thread groups: dispatches round up, kernels bounds-check
//   - run anything on another thread: every GL call is made on the render
//     thread; completed handlers run there too, when the queue is polled
//
// ONE FRAME, STEP BY STEP (render thread, context current)
//   auto commandBuffer = queue->makeCommandBuffer();       // also polls
//   if (auto compute = commandBuffer->makeComputeCommandEncoder()) {
//       compute->setComputePipelineState(clearDecay);
//       compute->setTexture(field.windowInfluence, 0);
//       compute->setBytes(&uniforms, sizeof uniforms, 0);   // copied now
//       compute->dispatchThreads({gridW, gridH, 1}, {8, 8, 1});
//       compute->endEncoding();
//   }
//   auto drawable = layer->nextDrawable();                 // null: skip frame
//   if (!drawable) return;                                 // nothing committed
//   RenderPassDescriptor pass;
//   pass.colorAttachment.texture = drawable->texture();
//   pass.colorAttachment.loadAction = LoadAction::clear;
//   pass.colorAttachment.clearColor = {0, 0, 0, 0};
//   if (auto render = commandBuffer->makeRenderCommandEncoder(pass)) {
//       render->setRenderPipelineState(contour);
//       render->setFragmentTexture(field.current, 0);
//       render->setFragmentBytes(&uniforms, sizeof uniforms, 0);
//       render->drawPrimitives(PrimitiveType::triangle, 0, 3);
//       render->endEncoding();
//   }
//   commandBuffer->present(drawable);
//   commandBuffer->commit();   // GL runs now; the layer's consumer gets the
//                              // texture with a fence; handlers run later

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandCounter.h"
#include "platform/gpu/CommandObserver.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/DrawableLayer.h"
#include "platform/gpu/Error.h"
#include "platform/gpu/HeadlessContext.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
