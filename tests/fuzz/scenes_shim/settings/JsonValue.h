#pragma once
// Fuzz build only. clang instantiates the constexpr members of
// std::vector<JsonMember> inside JsonObject's class body, before JsonMember
// is complete, and refuses the real header with libstdc++ 12. The scene
// readers never touch JSON: the payload header needs only the names, so this
// stand-in declares them and nothing else.
namespace halcyonite {
class JsonValue;
}
