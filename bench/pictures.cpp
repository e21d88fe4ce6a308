#include "content/buildings/BuildingPictures.h"
#include "content/vehicles/VehicleMeshes.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Mesh.h"
#include "platform/ui/MeshPicture.h"

#include <memory>

#include <benchmark/benchmark.h>

// The card pictures drawn from the models on the CPU. A building's is drawn on its first use and kept, so one
// picture should take under 2 ms (the whole table of 197 looks about 0.3 s, spread over play); the 130
// citizen and truck pictures are drawn as the vehicle table loads, so one should take under 0.3 ms.

namespace {

void BM_BuildingPicture(benchmark::State& state, EntityType type, int level, int sizeX, int sizeY) {
    for (auto _ : state) {
        const platform::SpriteImage image = BuildingPictures::Draw(type, level, 0, sizeX, sizeY);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}
BENCHMARK_CAPTURE(BM_BuildingPicture, Cottage, EntityType::House1, 1, 1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildingPicture, CoalPlantTopLevel, EntityType::WorkplacePower1, 5, 1, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildingPicture, AttractionTopLevel, EntityType::Attraction4, 3, 2, 2)
    ->Unit(benchmark::kMillisecond);

void BM_CitizenPortrait(benchmark::State& state) {
    const std::shared_ptr<platform::Mesh> car =
        VehicleMeshes::Car("Limo", {0.8f, 0.3f, 0.3f, 1.0f}, {0.9f, 0.8f, 0.2f, 1.0f}, 3);
    const std::shared_ptr<platform::Mesh> citizen = VehicleMeshes::Citizen({0.8f, 0.3f, 0.3f, 1.0f});
    const platform::MeshPicture::Part parts[] = {
        {car.get()},
        {citizen.get(), platform::Matrix4x4::TRS({-0.45f, 0.0f, 0.3f}, platform::Quaternion::Identity(),
                                                 platform::Vector3::One() * 0.5f)}};
    platform::MeshPicture::View view;
    view.Width = 64;
    view.Height = 64;
    view.Samples = 2;
    for (auto _ : state) {
        const platform::SpriteImage image = platform::MeshPicture::Draw(parts, view);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}
BENCHMARK(BM_CitizenPortrait)->Unit(benchmark::kMicrosecond);

} // namespace
