/*
 * Builds simple shapes out of quads. Each shape method works out corner positions and feeds them
 * to AddQuad on a local FaceLists, then Build moves the collected lists into a new Mesh. Quads
 * never share vertices, so neighbouring faces can have different normals and each one carries the
 * full 0 to 1 UV range. Build empties the lists, so a FaceLists serves for one mesh.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/render/Mesh.h"

#include <cassert>
#include <vector>

namespace platform {

namespace {

struct FaceLists {
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Vector2> UVs;
    std::vector<int> Triangles;

    // Corners in clockwise order seen from the side the normal points to.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
        // Taken before the corners are added, so it is the index of corner a. The second quad gets
        // base 4 and the triangles 4, 5, 6 and 6, 7, 4, which split it along the a-c diagonal and
        // keep the winding of the corners.
        const int base = static_cast<int>(Vertices.size());
        Vertices.insert(Vertices.end(), {a, b, c, d});
        Normals.insert(Normals.end(), 4, normal);
        UVs.insert(UVs.end(), {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}});
        Triangles.insert(Triangles.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }

    std::shared_ptr<Mesh> Build(std::string name, Color32 color) {
        auto mesh = Mesh::Create(std::move(name));
        // Read before the move below, which gives the list's contents away.
        const size_t count = Vertices.size();
        // Vertices go in first and triangles last: the other setters refuse lists that do not fit
        // the current vertex count. SetTriangles also calculates the bounds by default.
        mesh->SetVertices(std::move(Vertices));
        mesh->SetNormals(std::move(Normals));
        mesh->SetUVs(std::move(UVs));
        mesh->SetColors32(std::vector<Color32>(count, color));
        mesh->SetTriangles(std::move(Triangles));
        return mesh;
    }
};

} // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size, Color32 color, Vector3 center, std::string name) {
    const Vector3 h = size * 0.5f;
    // Turns corner signs into positions. With a size of 2 and a centre of 5 along x, -1 gives 4
    // and 1 gives 6.
    const auto p = [&](float x, float y, float z) {
        return center + Vector3{x * h.x, y * h.y, z * h.z};
    };
    FaceLists faces;
    faces.AddQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), Vector3::Up());
    faces.AddQuad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), Vector3::Down());
    faces.AddQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), Vector3::Back());
    faces.AddQuad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), Vector3::Forward());
    faces.AddQuad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), Vector3::Left());
    faces.AddQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), Vector3::Right());
    return faces.Build(std::move(name), color);
}

std::shared_ptr<Mesh> MeshBuilder::PlaneGrid(Vector2 size, int segmentsX, int segmentsZ, Color32 color,
                                             std::string name) {
    assert(segmentsX >= 1 && segmentsZ >= 1 && "a plane needs at least one segment per axis");
    // Where assert is compiled out, a count below 1 becomes 1, which also keeps the divisions
    // below away from zero.
    segmentsX = segmentsX < 1 ? 1 : segmentsX;
    segmentsZ = segmentsZ < 1 ? 1 : segmentsZ;
    FaceLists faces;
    // size.y is the extent along Z. A width of 10 in 5 segments gives steps of 2, with cells
    // starting at x = -5, -3, -1, 1 and 3.
    const float dx = size.x / static_cast<float>(segmentsX);
    const float dz = size.y / static_cast<float>(segmentsZ);
    for (int k = 0; k < segmentsZ; ++k) {
        for (int i = 0; i < segmentsX; ++i) {
            const float x0 = -size.x * 0.5f + dx * static_cast<float>(i);
            const float z0 = -size.y * 0.5f + dz * static_cast<float>(k);
            faces.AddQuad({x0, 0, z0}, {x0, 0, z0 + dz}, {x0 + dx, 0, z0 + dz}, {x0 + dx, 0, z0},
                          Vector3::Up());
        }
    }
    return faces.Build(std::move(name), color);
}

std::shared_ptr<Mesh> MeshBuilder::Quad(Vector2 size, Color32 color, std::string name) {
    const float x = size.x * 0.5f;
    const float y = size.y * 0.5f;
    FaceLists faces;
    faces.AddQuad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, Vector3::Back());
    return faces.Build(std::move(name), color);
}

} // namespace platform
