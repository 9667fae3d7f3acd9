#include "themes/FieldPassTheme.h"

namespace halcyonite {

void FieldPassTheme::updateResources(const SettingsSnapshot&)
{
    // Nothing follows the settings here: they all reach the shader through
    // the uniform block.
}

void FieldPassTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&,
                                      gpu::Size)
{
    // The theme draws straight from the shared field; it adds no passes.
}

} // namespace halcyonite
