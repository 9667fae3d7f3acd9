#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Library.h"
#include "platform/gpu/Retainable.h"

namespace halcyonite::gpu {

// A compute function made ready to dispatch. GL fixes the threadgroup shape
// in the function (its marker's local_size), so the pipeline reports that
// shape: threadExecutionWidth is its x extent and maxTotalThreadsPerThreadgroup
// its thread count, and a (width, total / width) group, as the field
// dispatch computes it, is exactly the declared shape.
class ComputePipelineState : public Retainable {
public:
    // Compiles the function if it was not yet (throws the compile error).
    ComputePipelineState(std::shared_ptr<DeviceCore> core, std::shared_ptr<Function> function);

    const std::string& functionName() const { return function_->name(); }
    Size threadsPerThreadgroup() const { return function_->threadsPerThreadgroup(); }
    uint32_t threadExecutionWidth() const { return threadsPerThreadgroup().width; }
    uint32_t maxTotalThreadsPerThreadgroup() const
    {
        const Size size = threadsPerThreadgroup();
        return size.width * size.height * size.depth;
    }
    uint32_t glProgram() const { return program_; }
    int threadGridLocation() const { return threadGridLocation_; }
    const DeclaredBindings& declaredBindings() const { return function_->declaredBindings(); }
    // The same, as the list of bindings a dispatch makes.
    const std::vector<DeclaredPoint>& declaredPoints() const { return points_; }

    std::string label;

private:
    std::shared_ptr<Function> function_;
    uint32_t program_ = 0;
    int threadGridLocation_ = -1;
    std::vector<DeclaredPoint> points_;
};

} // namespace halcyonite::gpu
