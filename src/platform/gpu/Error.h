#pragma once

#include <stdexcept>
#include <string>

namespace halcyonite::gpu {

// What went wrong when the GPU layer could not make something. The message is
// meant for a log line or a status text and always names the thing at fault
// (the function, the file, the format).
enum class ErrorCode {
    missingFunction, // a library has no function of that name
    compileFailed,   // GLSL did not compile; the message carries the info log
    linkFailed,      // a program or program pipeline did not link
    invalidSource,   // the shader sections of a file could not be read
    outOfMemory,     // GL refused a buffer or texture
    unsupported,     // the context lacks what the layer needs
    contextFailed,   // EGL could not give us a GL 4.5 core context
    invalidUsage,    // a call the layer cannot honour (wrong format, bad offset)
};

class Error : public std::runtime_error {
public:
    Error(ErrorCode code, const std::string& message);
    ErrorCode code() const { return code_; }

private:
    ErrorCode code_;
};

} // namespace halcyonite::gpu
