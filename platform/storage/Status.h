#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// The outcome of an operation that can fail for reasons outside the program (files, network, content).
// Errors are values: nothing is thrown through game code.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Error(std::string message) {
        Status status;
        status.m_ok = false;
        status.m_message = std::move(message);
        return status;
    }

    bool IsOk() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Empty when ok.
    const std::string& Message() const { return m_message; }

private:
    Status() = default;

    bool m_ok = true;
    std::string m_message;
};

// A value or the error that prevented it.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    // Only failed statuses: a value-less success is a programmer error.
    Result(Status error) : m_error(std::move(error)) {
        assert(!m_error.IsOk() && "Result needs a value or an error");
    }

    bool IsOk() const { return m_value.has_value(); }
    explicit operator bool() const { return IsOk(); }

    T& Value() & {
        assert(IsOk() && "Value() of a failed Result");
        return *m_value;
    }
    const T& Value() const& {
        assert(IsOk() && "Value() of a failed Result");
        return *m_value;
    }
    T&& Value() && {
        assert(IsOk() && "Value() of a failed Result");
        return std::move(*m_value);
    }
    T ValueOr(T fallback) const& { return m_value ? *m_value : std::move(fallback); }

    // Empty when ok.
    const std::string& Error() const { return m_error.Message(); }
    Status ToStatus() const { return IsOk() ? Status::Ok() : m_error; }

private:
    std::optional<T> m_value;
    Status m_error = Status::Ok();
};

} // namespace platform
