#pragma once

// The game's real scenes for the benchmarks of small scenes: headless, with a clock that moves with the
// frames and time servers in the process.
#include "bench/support/BenchGame.h"
#include "platform/scene/Engine.h"

namespace bench {

enum class Scene { Title, NewCity };

// Stopped at the title or entered into a new city.
class SmallScene {
public:
    // Then runs `settleFrames` more, for the first saves and fades to pass.
    explicit SmallScene(Scene scene, int settleFrames = 300)
        : m_game(BenchGame::TempDataDir("bench_small_city_"), false) {
        m_ready = m_game.ReachTitle();
        if (m_ready && scene == Scene::NewCity) {
            m_ready = m_game.EnterCity();
        }
        m_game.Engine().RunFrames(settleFrames);
    }

    bool Ready() const { return m_ready; }
    int FramesToReady() const { return m_game.FramesRun(); }
    platform::Engine& Engine() { return m_game.Engine(); }

private:
    BenchGame m_game;
    bool m_ready = false;
};

} // namespace bench
