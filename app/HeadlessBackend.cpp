/*
 * Gives the program a backend that installs nothing on the engine, keeps the default engine
 * options and always starts. PumpEvents stays the inherited one that returns true, so this backend
 * never asks for a quit.
 */
#include "app/AppBackend.h"
#include "platform/scene/Log.h"

namespace {

class HeadlessBackend final : public AppBackend {
public:
    const char* Name() const override { return "headless"; }
    platform::EngineOptions EngineOptions() const override { return {}; }
    bool Start(platform::Engine& engine) override {
        (void)engine;
        return true;
    }
    bool WriteScreenshot(const std::string& path) override {
        platform::Log::Error("cannot write the screenshot " + path + ": a headless run draws nothing");
        return false;
    }
};

} // namespace

std::unique_ptr<AppBackend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}
