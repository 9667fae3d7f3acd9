#pragma once
// A failure of the system's own GPU work as it reaches the user or a log: the
// "Halcyonite" domain, a negative code and the description as it stands. It is
// a GPU-layer error too (with the layer's kind of fault), so whoever catches
// what building the GPU work throws catches the layer's errors and these with
// one handler and can tell them apart by type.

#include <QString>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

class DomainError : public Error {
public:
    static constexpr const char* domain = "Halcyonite";

    DomainError(int code, QString description, ErrorCode kind);

    // The domain's own code; the layer's kind of fault stays Error::code().
    int code() const { return code_; }
    const QString& description() const { return description_; }

private:
    int code_;
    QString description_;
};

} // namespace halcyonite::gpu
