#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class TextBuffer;

namespace detail {

// Where the formatter writes; Size/Resize let it take back partial output when a pattern turns out bad.
class TextSink {
public:
    virtual void Append(std::string_view text) = 0;
    virtual void Append(char c) = 0;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;

protected:
    ~TextSink() = default;
};

class StringSink final : public TextSink {
public:
    explicit StringSink(std::string& text) : m_text(text) {}
    void Append(std::string_view text) override { m_text.append(text); }
    void Append(char c) override { m_text.push_back(c); }
    std::size_t Size() const override { return m_text.size(); }
    void Resize(std::size_t size) override { m_text.resize(size); }

private:
    std::string& m_text;
};

class BufferSink final : public TextSink {
public:
    explicit BufferSink(TextBuffer& buffer) : m_buffer(buffer) {}
    void Append(std::string_view text) override;
    void Append(char c) override;
    std::size_t Size() const override;
    void Resize(std::size_t size) override;

private:
    TextBuffer& m_buffer;
};

// Counts characters (UTF-8 code points) without storing them, to measure a field before padding it.
class CountingSink final : public TextSink {
public:
    void Append(std::string_view text) override {
        for (char c : text)
            Append(c);
    }
    void Append(char c) override {
        m_bytes++;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            m_characters++;
    }
    std::size_t Size() const override { return m_bytes; }
    void Resize(std::size_t size) override { m_bytes = size; }
    std::size_t Characters() const { return m_characters; }

private:
    std::size_t m_bytes = 0;
    std::size_t m_characters = 0;
};

} // namespace detail
} // namespace platform
