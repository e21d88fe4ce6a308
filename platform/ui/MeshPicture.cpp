/*
 * Renders meshes into a small sprite image on the CPU. Draw turns the parts into flat-shaded
 * triangles in view space through Gather, and Fit then scales them together to fill the picture.
 * SampleGrid rasterises them with a depth buffer at several samples per pixel, and Resolve
 * averages the samples down to the final size. Fit needs the triangles of all the parts at once,
 * so nothing can be filled before gathering is complete.
 */
#include "platform/ui/MeshPicture.h"

#include "platform/math/Quaternion.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {
namespace {

// The view's axes in world space; dot products with them give picture coordinates.
struct Basis {
    Vector3 Right;
    Vector3 Up;
    Vector3 Forward;
};

// A triangle in picture space: x and y across the picture, z the distance along the view.
struct Flat {
    Vector3 Corners[3];
    Color Shade;
};

Basis ViewBasis(const MeshPicture::View& view) {
    const Quaternion rotation = Quaternion::Euler(view.Pitch, view.Yaw, 0.0f);
    return {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
}

// There is no division by distance, so the projection is parallel and size does not depend on
// depth.
Vector3 Project(const Basis& basis, Vector3 p) {
    return {Vector3::Dot(p, basis.Right), Vector3::Dot(p, basis.Up), Vector3::Dot(p, basis.Forward)};
}

Color FaceColor(const Mesh& mesh, const int* corner, Color tint) {
    const std::vector<Color32>& colors = mesh.Colors32();
    if (colors.empty()) {
        return tint;
    }
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const Color32 c = colors[static_cast<size_t>(corner[i])];
        sum[0] += c.r;
        sum[1] += c.g;
        sum[2] += c.b;
        sum[3] += c.a;
    }
    // Averages three corners and brings bytes into 0 to 1 in one step: reds of 255, 255 and 0 sum
    // to 510, and 510 / 765 is about 0.67 before tinting.
    const float scale = 1.0f / (3.0f * 255.0f);
    return {sum[0] * scale * tint.r, sum[1] * scale * tint.g, sum[2] * scale * tint.b,
            sum[3] * scale * tint.a};
}

// The authored normals where the mesh has them (each face its own); else the winding's, lit on both sides.
Vector3 FaceNormal(const Mesh& mesh, const Matrix4x4& transform, const int* corner, const Vector3* world,
                   bool& twoSided) {
    const std::vector<Vector3>& normals = mesh.Normals();
    twoSided = normals.empty();
    if (twoSided) {
        return Vector3::Cross(world[1] - world[0], world[2] - world[0]).Normalized();
    }
    const Vector3 sum = normals[static_cast<size_t>(corner[0])] + normals[static_cast<size_t>(corner[1])] +
                        normals[static_cast<size_t>(corner[2])];
    // The sum need not be divided by three, as normalising removes its length.
    return transform.MultiplyVector(sum).Normalized();
}

void Gather(const MeshPicture::Part& part, const Basis& basis, const MeshPicture::View& view,
            std::vector<Flat>& out) {
    const Mesh& mesh = *part.Model;
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<int> triangles = mesh.AllTriangles();
    const Vector3 light = view.Light.Normalized();
    // Leftover indices that do not make a full triangle are ignored.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int* corner = &triangles[t];
        Vector3 world[3];
        for (int i = 0; i < 3; ++i) {
            world[i] = part.Transform.MultiplyPoint3x4(vertices[static_cast<size_t>(corner[i])]);
        }
        bool twoSided = false;
        Vector3 normal = FaceNormal(mesh, part.Transform, corner, world, twoSided);
        const float facing = Vector3::Dot(normal, basis.Forward);
        // A normal pointing along the view faces away from the viewer. With authored normals the
        // face is dropped; a normal taken from the winding is turned round, so that the visible
        // side is the one lit.
        if (facing > 0.0f) {
            if (!twoSided) {
                continue;
            }
            normal = -normal;
        }
        // Ambient is the floor and light fills the rest: ambient 0.4 and a dot product of 0.5 give
        // 0.4 + 0.6 * 0.5 = 0.7. The light vector points towards the light, and alpha is left
        // unlit.
        const float lit = view.Ambient + (1.0f - view.Ambient) * std::max(0.0f, Vector3::Dot(normal, light));
        Color shade = FaceColor(mesh, corner, part.Tint);
        shade = {shade.r * lit, shade.g * lit, shade.b * lit, shade.a};
        out.push_back(
            {{Project(basis, world[0]), Project(basis, world[1]), Project(basis, world[2])}, shade});
    }
}

// Scales and moves the triangles so their extent fills the sample grid inside the margin, centred.
void Fit(std::vector<Flat>& flats, float width, float height, float margin) {
    // The bounds start inverted, so the first corner replaces them all.
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    for (const Flat& flat : flats) {
        for (const Vector3& p : flat.Corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // A picture seen edge-on has no extent in one direction, and the minimum keeps the division
    // finite.
    const float spanX = std::max(maxX - minX, 1e-6f);
    const float spanY = std::max(maxY - minY, 1e-6f);
    // One scale for both axes keeps proportions. With a 100 by 100 grid, a margin of 10, x from -1
    // to 1 and a height of 4, it is min(40, 20) = 20. The x offset becomes 30 + 20 = 50, placing x
    // between 30 and 70.
    const float scale = std::min((width - 2.0f * margin) / spanX, (height - 2.0f * margin) / spanY);
    const float offsetX = (width - spanX * scale) * 0.5f - minX * scale;
    const float offsetY = (height - spanY * scale) * 0.5f - minY * scale;
    for (Flat& flat : flats) {
        for (Vector3& p : flat.Corners) {
            // Depth stays unscaled, since it is only compared with other depths.
            p.x = p.x * scale + offsetX;
            p.y = p.y * scale + offsetY;
        }
    }
}

// Keeps the nearest depth and its colour for each sample. Depths start at the largest float, so
// the first triangle to cover a sample wins.
class SampleGrid {
public:
    SampleGrid(int width, int height)
        : m_width(width), m_height(height),
          m_depth(static_cast<size_t>(width * height), std::numeric_limits<float>::max()),
          m_color(static_cast<size_t>(width * height), Color::Clear()) {}

    // The edge functions and the depth are planes over the grid: each row starts from them and each step
    // right adds their slope, so a sample costs a few additions.
    void Fill(const Flat& flat) {
        const Vector3& a = flat.Corners[0];
        const Vector3& b = flat.Corners[1];
        const Vector3& c = flat.Corners[2];
        const float area = Edge(a, b, c.x, c.y);
        // Triangles seen edge-on cover no samples, and their area could not be inverted below.
        if (std::fabs(area) < 1e-9f) {
            return;
        }
        // The bounding box is clipped to the grid, which keeps every index in the loops within the
        // buffers.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        // The area is signed, so dividing by it makes the weights positive inside the triangle for
        // either winding.
        const float inverse = 1.0f / area;
        const Plane w0{b, c, inverse};
        const Plane w1{c, a, inverse};
        // The third weight is 1 - e0 - e1, which is why depth is written relative to corner c and
        // the inside test checks e0 + e1 against 1.
        const float dzdx = (a.z - c.z) * w0.StepX + (b.z - c.z) * w1.StepX;
        for (int y = y0; y <= y1; ++y) {
            // Samples are taken at cell centres, half a unit from the corner.
            const float px = static_cast<float>(x0) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            float e0 = w0.At(px, py);
            float e1 = w1.At(px, py);
            float depth = c.z + (a.z - c.z) * e0 + (b.z - c.z) * e1;
            size_t index = static_cast<size_t>(y * m_width + x0);
            for (int x = x0; x <= x1; ++x, ++index) {
                // At equal depth the triangle drawn first stays. A nearer one replaces the colour
                // outright, without blending, even when it is translucent.
                if (e0 >= 0.0f && e1 >= 0.0f && e0 + e1 <= 1.0f && depth < m_depth[index]) {
                    m_depth[index] = depth;
                    m_color[index] = flat.Shade;
                }
                e0 += w0.StepX;
                e1 += w1.StepX;
                depth += dzdx;
            }
        }
    }

    // Averages each block of samples into one pixel, colours weighted by their coverage.
    SpriteImage Resolve(int samples) const {
        SpriteImage image(m_width / samples, m_height / samples);
        const float count = static_cast<float>(samples * samples);
        for (int y = 0; y < image.Height; ++y) {
            for (int x = 0; x < image.Width; ++x) {
                image.Set(x, y, Average(x * samples, y * samples, samples, count));
            }
        }
        return image;
    }

private:
    // One corner's barycentric weight over the grid: the edge function of the side opposite it, scaled.
    struct Plane {
        Vector3 From;
        Vector3 To;
        float Inverse;
        // Computed from the members above, which are initialised in declaration order, so it has
        // to stay after them.
        float StepX = -(To.y - From.y) * Inverse;

        float At(float x, float y) const { return Edge(From, To, x, y) * Inverse; }
    };

    static float Edge(const Vector3& from, const Vector3& to, float x, float y) {
        // Twice the signed area of the triangle formed by the edge and the point; it is zero on
        // the edge and changes sign across it.
        return (to.x - from.x) * (y - from.y) - (to.y - from.y) * (x - from.x);
    }

    Color32 Average(int left, int bottom, int samples, float count) const {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
        for (int y = bottom; y < bottom + samples; ++y) {
            for (int x = left; x < left + samples; ++x) {
                const Color& c = m_color[static_cast<size_t>(y * m_width + x)];
                // Weighting by alpha keeps empty samples from tinting the outline. One opaque red
                // sample among four gives full red with alpha 1 / 4, not a darkened red.
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
        }
        // A block without any coverage has no colour to recover, and dividing by its alpha would
        // fail.
        if (a <= 0.0f) {
            return Color32(0, 0, 0, 0);
        }
        return Color(r / a, g / a, b / a, a / count);
    }

    int m_width;
    int m_height;
    std::vector<float> m_depth;
    std::vector<Color> m_color;
};

} // namespace

SpriteImage MeshPicture::Draw(std::span<const Part> parts, const View& view) {
    const int samples = std::max(1, view.Samples);
    const Basis basis = ViewBasis(view);
    std::vector<Flat> flats;
    for (const Part& part : parts) {
        if (part.Model != nullptr) {
            Gather(part, basis, view, flats);
        }
    }
    // Without triangles Fit would have no extent to measure, so an image of the requested size is
    // returned with nothing drawn into it.
    if (flats.empty()) {
        return SpriteImage(view.Width, view.Height);
    }
    SampleGrid grid(view.Width * samples, view.Height * samples);
    // The margin is given in final pixels, so it grows with the sample count like the width and
    // height.
    Fit(flats, static_cast<float>(view.Width * samples), static_cast<float>(view.Height * samples),
        static_cast<float>(view.Margin * samples));
    for (const Flat& flat : flats) {
        grid.Fill(flat);
    }
    return grid.Resolve(samples);
}

} // namespace platform
