#include "platform/gpu/DomainError.h"

namespace halcyonite::gpu {

DomainError::DomainError(int code, QString description, ErrorCode kind)
    : Error(kind, description.toStdString()), m_code(code), m_description(std::move(description))
{
}

} // namespace halcyonite::gpu
