#pragma once
// Why the engine could not set up its GPU work: a domain error (the domain
// "Halcyonite", a negative code and the description shown or logged as it
// stands), and, where the system fell short of what the engine needs, that
// shortfall in words a person reads ("needs OpenGL 4.5; this system offers
// 3.3 (llvmpipe)").

#include <QString>

#include "platform/gpu/DomainError.h"

namespace halcyonite {

class RenderingError : public gpu::DomainError {
public:
    // `kind` is the GPU layer's kind of fault; a failure passed on from
    // elsewhere (an engine's error by its code and text) counts as the
    // context lacking what the engine needs.
    RenderingError(int code, QString description, gpu::ErrorCode kind = gpu::ErrorCode::unsupported,
                   QString shortfall = {});

    // A GPU function the engine names is not in the shader library (-1).
    static RenderingError missingFunction(const QString& name);
    // No OpenGL context the engine can work with (-10); `shortfall` says
    // what the system lacks, when that is known.
    static RenderingError gpuUnavailable(QString shortfall = {});
    static RenderingError commandQueueUnavailable();   // -11
    static RenderingError defaultLibraryUnavailable(); // -12

    // What a person is told: the shortfall where one is known, else the
    // description.
    QString reason() const { return shortfall_.isEmpty() ? description() : shortfall_; }

private:
    QString shortfall_;
};

} // namespace halcyonite
