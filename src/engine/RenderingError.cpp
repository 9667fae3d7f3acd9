/*
 * Builds the set-up errors: each factory pairs a fixed negative code with its English text.
 */
#include "engine/RenderingError.h"

namespace halcyonite {

// The UTF-8 copy is made from the member because the parameter has been moved from; what() points
// into it, so it must live as long as the error.
RenderingError::RenderingError(int code, QString description)
    : m_code(code), m_description(std::move(description)), m_utf8(m_description.toUtf8())
{
}

RenderingError RenderingError::missingFunction(const QString& name)
{
    return {-1, QStringLiteral("Missing Metal function: ") + name};
}

RenderingError RenderingError::gpuUnavailable()
{
    return {-10, QStringLiteral("Metal unavailable")};
}

RenderingError RenderingError::commandQueueUnavailable()
{
    return {-11, QStringLiteral("Unable to create command queue")};
}

RenderingError RenderingError::defaultLibraryUnavailable()
{
    return {-12, QStringLiteral("Unable to load default Metal library")};
}

} // namespace halcyonite
