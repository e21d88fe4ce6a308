#pragma once

class Map;

// The road props: the prop template with its "Mesh" child, six small models (street lamp, tree, bench, bin,
// sign, hydrant), the props table and the boom gate at the city gate.
struct PropsContent {
    static constexpr const char* kGizmoBaseTemplate = "GizmoBase";

    static void Install(Map& map);
    // The templates only, for tests that build their own scene.
    static void RegisterTemplates();
    // The props table with one entry per prop type.
    static void CreateDatabase();
};
