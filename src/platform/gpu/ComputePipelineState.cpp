/*
 * Checks that the function is a compute function, then looks up once what each dispatch needs: its
 * program, the thread grid's uniform location and its binding points.
 */
#include "platform/gpu/ComputePipelineState.h"

#include <epoxy/gl.h>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

ComputePipelineState::ComputePipelineState(std::shared_ptr<DeviceCore> core, std::shared_ptr<Function> function)
    : function_(std::move(function))
{
    if (!function_)
        throw Error(ErrorCode::invalidUsage, "A compute pipeline needs a function");
    if (function_->stage() != FunctionStage::compute)
        throw Error(ErrorCode::invalidUsage,
                    "'" + function_->name() + "' is a " + functionStageName(function_->stage())
                        + " function, not a compute function");
    program_ = function_->program();
    // On the null device the location stays -1, as it does when the program has no such active
    // uniform; the replay then skips setting the grid.
    if (!core->isNull())
        threadGridLocation_ = glGetUniformLocation(program_, "hl_ThreadGrid");
    label = function_->name();
    points_ = gpu::declaredPoints(function_->declaredBindings(), {Stage::compute});
}

} // namespace halcyonite::gpu
