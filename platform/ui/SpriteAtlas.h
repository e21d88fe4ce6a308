#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteImage.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace platform {

class Engine;

// Named sprites packed into square texture pages. Content fills it at start-up with generated images
// and PNG files; widgets look sprites up by name. Pages are applied (uploaded) as sprites are added.
class SpriteAtlas {
public:
    static constexpr int kDefaultPageSize = 1024;
    // Transparent pixels around every sprite so filtering never bleeds a neighbour in.
    static constexpr int kPadding = 2;

    explicit SpriteAtlas(int pageSize = kDefaultPageSize);

    // The engine's atlas, created on first use.
    static SpriteAtlas& Of(Engine& engine);
    static SpriteAtlas& Current();

    // Replaces a sprite of the same name (the old one keeps its pixels for widgets still holding it).
    // An image larger than a page gets a page of its own.
    SpritePtr Add(std::string name, const SpriteImage& image, Vector4 border = {},
                  Vector2 pivot = {0.5f, 0.5f});
    // Logs an error and returns null when the file cannot be read.
    SpritePtr AddFile(std::string name, const std::string& path, Vector4 border = {});

    // The sprite of that name; when missing, `draw` makes its image and it is added. Content asks for its
    // sprites this way, so each is drawn once however many screens use it.
    template <typename Draw>
    requires std::is_invocable_r_v<SpriteImage, Draw&> SpritePtr FindOrAdd(std::string_view name, Draw&& draw,
                                                                           Vector4 border = {},
                                                                           Vector2 pivot = {0.5f, 0.5f}) {
        if (SpritePtr existing = Find(name)) {
            return existing;
        }
        return Add(std::string(name), draw(), border, pivot);
    }

    // Null when missing.
    SpritePtr Find(std::string_view name) const;
    // Null and a warning when missing.
    SpritePtr Require(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    size_t Count() const { return m_sprites.size(); }
    const std::vector<std::shared_ptr<Texture2D>>& Pages() const { return m_pages; }

private:
    struct Shelf {
        int Y = 0;
        int Height = 0;
        int NextX = 0;
    };
    struct Page {
        std::shared_ptr<Texture2D> Texture;
        std::vector<Shelf> Shelves;
        int NextShelfY = 0;
    };
    struct Placement {
        size_t Page = 0;
        int X = 0;
        int Y = 0;
    };

    Placement Allocate(int width, int height);
    bool TryPlace(Page& page, int width, int height, int& x, int& y) const;
    Page& NewPage(int size);

    int m_pageSize;
    std::vector<Page> m_pageSlots;
    std::vector<std::shared_ptr<Texture2D>> m_pages;
    // Looked up by a view of the name, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, SpritePtr, NameHash, std::equal_to<>> m_sprites;
};

} // namespace platform
