/*
 * Gives backends one view of an image whatever its kind: the subclass holds the contents and
 * raises the version, which a backend can compare with the last one it saw for that id.
 */
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };
enum class TextureKind { Texture2D, RenderTexture };

// A GPU-side image as the backends see it: identity, size and a version that changes whenever the
// backend must upload or re-create it.
class Texture {
public:
    virtual ~Texture();
    // A copy would share the id, and both destructors would unregister it.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::uint64_t Id() const { return m_id; }
    std::uint64_t Version() const { return m_version; }
    virtual TextureKind Kind() const = 0;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    FilterMode Filter() const { return m_filter; }
    // Filter and wrap changes do not raise the version, so comparing versions does not reveal
    // them.
    void SetFilter(FilterMode filter) { m_filter = filter; }
    WrapMode Wrap() const { return m_wrap; }
    void SetWrap(WrapMode wrap) { m_wrap = wrap; }

protected:
    Texture(int width, int height);
    void SetSize(int width, int height);
    void BumpVersion() { ++m_version; }

private:
    std::uint64_t m_id = 0;
    // Starts at 1, so a cache that begins at 0 sees a new texture as changed.
    std::uint64_t m_version = 1;
    int m_width = 0;
    int m_height = 0;
    std::string m_name;
    FilterMode m_filter = FilterMode::Bilinear;
    WrapMode m_wrap = WrapMode::Clamp;
};

} // namespace platform
