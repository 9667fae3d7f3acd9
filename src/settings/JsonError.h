#pragma once
// Errors of the settings model's JSON codec, and the value-or-error result
// its operations return.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace halcyonite {

struct JsonError {
    // What went wrong, with the line and column for malformed text.
    std::string message;
    // Where in the value: "numbers.speed", "bands[2].text"; empty at the top.
    std::string path;

    // "path: message", or the message alone at the top level.
    std::string describe() const { return path.empty() ? message : path + ": " + message; }

    // The same error seen from the enclosing object or array.
    JsonError within(std::string_view key) &&
    {
        path = path.empty() ? std::string(key) : std::string(key) + (path.front() == '[' ? "" : ".") + path;
        return std::move(*this);
    }
    JsonError withinIndex(std::size_t index) &&
    {
        const std::string segment = "[" + std::to_string(index) + "]";
        path = path.empty() ? segment : segment + (path.front() == '[' ? "" : ".") + path;
        return std::move(*this);
    }
};

template <typename T>
class [[nodiscard]] JsonResult {
public:
    JsonResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    JsonResult(JsonError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const JsonError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, JsonError> state_;
};

} // namespace halcyonite
