#pragma once
// Why the engine could not set up its GPU work: a domain error (the domain
// "Halcyonite", a negative code and the description shown or logged as it
// stands).

#include <QString>

#include "platform/gpu/DomainError.h"

namespace halcyonite {

class RenderingError : public gpu::DomainError {
public:
    // `kind` is the GPU layer's kind of fault; a failure passed on from
    // elsewhere (an engine's error by its code and text) counts as the
    // context lacking what the engine needs.
    RenderingError(int code, QString description, gpu::ErrorCode kind = gpu::ErrorCode::unsupported);

    // A GPU function the engine names is not in the shader library (-1).
    static RenderingError missingFunction(const QString& name);
    static RenderingError gpuUnavailable();            // -10
    static RenderingError commandQueueUnavailable();   // -11
    static RenderingError defaultLibraryUnavailable(); // -12
};

} // namespace halcyonite
