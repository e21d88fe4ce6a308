#include "app/AppBackend.h"

namespace {

class HeadlessBackend final : public AppBackend {
public:
    const char* Name() const override { return "headless"; }
    platform::EngineOptions EngineOptions() const override { return {}; }
    bool Start(platform::Engine& engine) override {
        (void)engine;
        return true;
    }
};

} // namespace

std::unique_ptr<AppBackend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}
