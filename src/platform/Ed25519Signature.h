#pragma once

// Ed25519 detached signatures, checked with libsodium: the one question an
// update asks before anything it downloaded is kept. Keys and signatures
// travel as base64 text (a key is 32 bytes, a signature 64).

#include "platform/Expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace halcyonite::platform {

class Ed25519PublicKey {
public:
    static constexpr qsizetype size = 32;
    static constexpr qsizetype signatureSize = 64;

    // The key from its base64 text (white space around it ignored); why not
    // when the text is not base64 of exactly 32 bytes.
    static Expected<Ed25519PublicKey> fromBase64(const QString& text);

    // Whether `signature` (64 bytes) signs `message` with this key.
    bool verifies(QByteArrayView signature, QByteArrayView message) const;

private:
    explicit Ed25519PublicKey(QByteArray bytes) : bytes_(std::move(bytes)) {}
    QByteArray bytes_;
};

// The bytes of base64 text (white space around it ignored), when it is
// well-formed base64; nothing otherwise.
std::optional<QByteArray> decodeBase64Strictly(const QString& text);

} // namespace halcyonite::platform
