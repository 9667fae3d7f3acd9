/*
 * Copies the description into the base's message before moving it into the member, as bases are
 * initialised first.
 */
#include "platform/gpu/DomainError.h"

namespace halcyonite::gpu {

DomainError::DomainError(int code, QString description, ErrorCode kind)
    : Error(kind, description.toStdString()), code_(code), description_(std::move(description))
{}

} // namespace halcyonite::gpu
