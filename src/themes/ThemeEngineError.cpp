/*
 * Builds engine errors from table rows, pairing the row's code and text with the GPU error kind
 * that fits: a missing function or no memory.
 */
#include "themes/ThemeEngineError.h"

namespace halcyonite {

ThemeEngineError ThemeEngineError::missingShaders(const ThemeEngineErrorText& row)
{
    return {row.code, QString::fromUtf8(row.description), gpu::ErrorCode::missingFunction};
}

ThemeEngineError ThemeEngineError::fallbackTexture(const ThemeEngineErrorText& row)
{
    return {row.code, QString::fromUtf8(row.description), gpu::ErrorCode::outOfMemory};
}

ThemeEngineError ThemeEngineError::missingFunction(const ThemeEngineErrorText& row, std::string_view name)
{
    // The name's length is passed along because a string_view need not end in a zero byte.
    return {row.code,
            QString::fromUtf8(row.description) + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
            gpu::ErrorCode::missingFunction};
}

} // namespace halcyonite
