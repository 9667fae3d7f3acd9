#pragma once

// A value or the reason there is none. Used where a failure is an ordinary
// outcome the caller must look at (reading a file someone else wrote, writing
// one to a full disk) rather than a bug: the error is a sentence a log line or
// a status text can show as it stands.

#include <optional>
#include <string>
#include <utility>

namespace halcyonite::platform {

template <typename T>
class Expected {
public:
    Expected(T value) : value_(std::move(value)) {}
    static Expected failure(std::string error)
    {
        Expected result;
        result.error_ = std::move(error);
        return result;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Empty when the value is there.
    const std::string& error() const { return error_; }

private:
    Expected() = default;
    std::optional<T> value_;
    std::string error_;
};

// Success or failure with nothing to hand back.
class Status {
public:
    Status() = default;
    static Status failure(std::string error) { return Status(std::move(error)); }

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    explicit Status(std::string error) : error_(error.empty() ? "unknown error" : std::move(error)) {}
    std::string error_;
};

} // namespace halcyonite::platform
