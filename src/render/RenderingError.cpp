/*
 * Names the ways GPU setup can fail, each with its own fixed code, description and kind passed to
 * the base class, while only the shortfall is stored here.
 */
#include "render/RenderingError.h"

namespace halcyonite {

RenderingError::RenderingError(int code, QString description, gpu::ErrorCode kind, QString shortfall)
    : DomainError(code, std::move(description), kind), shortfall_(std::move(shortfall))
{}

RenderingError RenderingError::missingFunction(const QString& name)
{
    return {-1, QStringLiteral("Missing OpenGL shader function: ") + name, gpu::ErrorCode::missingFunction};
}

RenderingError RenderingError::gpuUnavailable(QString shortfall)
{
    return {-10, QStringLiteral("OpenGL unavailable"), gpu::ErrorCode::contextFailed, std::move(shortfall)};
}

RenderingError RenderingError::commandQueueUnavailable()
{
    // Names no kind or shortfall, so the defaults apply: the kind is unsupported and reason()
    // returns the description.
    return {-11, QStringLiteral("Unable to create command queue")};
}

RenderingError RenderingError::defaultLibraryUnavailable()
{
    return {-12, QStringLiteral("Unable to load default OpenGL shader library"), gpu::ErrorCode::invalidSource};
}

} // namespace halcyonite
