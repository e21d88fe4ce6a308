/*
 * Keeps text in one fixed allocation, restoring the NUL after the last byte on each change, and
 * records when an append dropped something.
 */
#include "platform/text/TextBuffer.h"

#include <cstring>

namespace platform {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

TextBuffer::TextBuffer(std::size_t capacity) : m_data(new char[capacity + 1]), m_capacity(capacity) {
    m_data[0] = '\0';
}

void TextBuffer::Clear() {
    m_size = 0;
    m_truncated = false;
    m_data[0] = '\0';
}

void TextBuffer::Append(std::string_view text) {
    std::size_t count = text.size();
    if (count > m_capacity - m_size) {
        m_truncated = true;
        count = m_capacity - m_size;
        // text[count] is the first byte left out; if it is a continuation byte, the cut falls
        // inside a character. With 2 bytes free, "a€" (1 + 3 bytes) keeps only "a".
        while (count > 0 && IsContinuationByte(text[count]))
            --count;
    }
    if (count == 0)
        return;
    std::memcpy(m_data.get() + m_size, text.data(), count);
    m_size += count;
    m_data[m_size] = '\0';
}

void TextBuffer::Append(char c) {
    if (m_size == m_capacity) {
        m_truncated = true;
        return;
    }
    m_data[m_size++] = c;
    m_data[m_size] = '\0';
}

void TextBuffer::Resize(std::size_t size) {
    if (size >= m_size)
        return;
    // m_truncated stays as it was, even though there is room again.
    m_size = size;
    m_data[m_size] = '\0';
}

} // namespace platform
