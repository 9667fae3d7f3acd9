/*
 * Turns base64 text into a public key and checks detached signatures against it through libsodium.
 * Outside code gets a key from text only through fromBase64, which enforces the length that
 * verifies relies on.
 */
#include "platform/Ed25519Signature.h"

#include <sodium.h>

namespace halcyonite::platform {

std::optional<QByteArray> decodeBase64Strictly(const QString& text)
{
    // Without the abort flag Qt skips invalid characters and would return other bytes for damaged
    // text. The flag also rejects white space, so the ends are trimmed first.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

Expected<Ed25519PublicKey> Ed25519PublicKey::fromBase64(const QString& text)
{
    const auto bytes = decodeBase64Strictly(text);
    if (!bytes || bytes->size() != size)
        return Expected<Ed25519PublicKey>::failure("The update signing key is not the base64 text of a 32-byte "
                                                   "Ed25519 public key.");
    return Ed25519PublicKey(*bytes);
}

bool Ed25519PublicKey::verifies(QByteArrayView signature, QByteArrayView message) const
{
    // libsodium takes key and signature as bare pointers without lengths, so a size mismatch must
    // stop the build.
    static_assert(size == crypto_sign_PUBLICKEYBYTES && signatureSize == crypto_sign_BYTES);
    // sodium_init is safe to call again and from any thread; it only
    // chooses the fastest code for this processor.
    if (sodium_init() < 0 || signature.size() != signatureSize)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(bytes_.constData()))
        == 0;
}

} // namespace halcyonite::platform
