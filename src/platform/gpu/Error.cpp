/*
 * Passes the message to std::runtime_error for what() and keeps the code beside it.
 */
#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

Error::Error(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

} // namespace halcyonite::gpu
