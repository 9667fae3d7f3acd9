#include "render/RenderingError.h"

namespace halcyonite {

RenderingError::RenderingError(int code, QString description, gpu::ErrorCode kind)
    : DomainError(code, std::move(description), kind)
{}

RenderingError RenderingError::missingFunction(const QString& name)
{
    return {-1, QStringLiteral("Missing Metal function: ") + name, gpu::ErrorCode::missingFunction};
}

RenderingError RenderingError::gpuUnavailable()
{
    return {-10, QStringLiteral("Metal unavailable"), gpu::ErrorCode::contextFailed};
}

RenderingError RenderingError::commandQueueUnavailable()
{
    return {-11, QStringLiteral("Unable to create command queue")};
}

RenderingError RenderingError::defaultLibraryUnavailable()
{
    return {-12, QStringLiteral("Unable to load default Metal library"), gpu::ErrorCode::invalidSource};
}

} // namespace halcyonite
