#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A reusable text buffer whose capacity is fixed at construction: appends never allocate. Text that does
// not fit is cut at a UTF-8 character boundary and Truncated() reports it until Clear().
class TextBuffer {
public:
    explicit TextBuffer(std::size_t capacity);
    TextBuffer(TextBuffer&&) noexcept = default;
    TextBuffer& operator=(TextBuffer&&) noexcept = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    void Clear();
    void Append(std::string_view text);
    void Append(const char* text) { Append(std::string_view(text == nullptr ? "" : text)); }
    void Append(char c);
    // "True" / "False", as the formatter prints them.
    void Append(bool value) { Append(value ? std::string_view("True") : std::string_view("False")); }
    template <std::integral I>
    requires(!std::same_as<I, char> && !std::same_as<I, bool>) void Append(I value) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        Append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    // Shrinks the text to `size` bytes (no effect when it is already shorter).
    void Resize(std::size_t size);

    std::string_view View() const { return {m_data.get(), m_size}; }
    operator std::string_view() const { return View(); }
    // Always NUL-terminated.
    const char* CStr() const { return m_data.get(); }
    std::string ToString() const { return std::string(View()); }
    std::size_t Size() const { return m_size; }
    std::size_t Capacity() const { return m_capacity; }
    bool Empty() const { return m_size == 0; }
    bool Truncated() const { return m_truncated; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    bool m_truncated = false;
};

} // namespace platform
