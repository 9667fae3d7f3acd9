#pragma once
// Fuzz build only; see JsonValue.h beside this file. The real header brings
// these standard headers with it, and the payload header relies on them.
#include <optional>
#include <string>
#include <string_view>
namespace halcyonite {
struct JsonError;
template <typename T>
class JsonResult;
} // namespace halcyonite
