#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace platform {
class Text;
class TweenAnimation;
} // namespace platform
class TickerText;

// The coin widget: each coin change slides its title out and runs a money phrase through its ticker; once
// the ticker has run dry the title slides back in.
class UICoins : public platform::Component {
public:
    std::vector<std::string> m_moneyPhrases;
    platform::Ref<TickerText> m_tickerText;
    float m_timeBetweenCount = 0.03f;
    platform::Ref<platform::Text> m_coinText;
    // Holds the title's tweens "In" and "Out".
    platform::Ref<platform::TweenAnimation> m_animations;
    int m_coinsRemaining = 0;

    // Logs "[UICoins] Play out" when it hides the title. With no phrases it queues nothing.
    void AddCoins();
    void SetCoins(int coins);
    bool IsTitleVisible() const { return m_titleVisible; }

protected:
    void Update() override;

private:
    void CountUp();
    void Play(const char* id);

    int m_currentCoins = 0;
    float m_timer = 0.0f;
    bool m_titleVisible = true;
};
