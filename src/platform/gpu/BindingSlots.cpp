/*
 * Gives each shader stage a printable name, with "?" for values outside the enum.
 */
#include "platform/gpu/BindingSlots.h"

namespace halcyonite::gpu {

const char* stageName(Stage stage)
{
    switch (stage) {
    case Stage::compute: return "compute";
    case Stage::vertex: return "vertex";
    case Stage::fragment: return "fragment";
    }
    return "?";
}

} // namespace halcyonite::gpu
