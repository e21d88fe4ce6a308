/*
 * Drives the coin label and its title from Update. AddCoins feeds the ticker and slides the title
 * out; Update then polls the ticker and slides the title back in once it is idle. m_titleVisible
 * is the state both share, so each tween is started once per change and not every frame.
 */
#include "hud/UICoins.h"

#include "hud/TickerText.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"

#include <string>

void UICoins::AddCoins() {
    TickerText* ticker = m_tickerText.Get();
    if (ticker != nullptr && !m_moneyPhrases.empty()) {
        const int count = static_cast<int>(m_moneyPhrases.size());
        ticker->AddText(m_moneyPhrases[static_cast<size_t>(platform::Random::Range(0, count))]);
    }
    if (m_titleVisible) {
        platform::Log::Info("[UICoins] Play out");
        Play("Out");
        m_titleVisible = false;
    }
}

void UICoins::SetCoins(int coins) {
    if (platform::Text* text = m_coinText.Get()) {
        text->SetText(std::to_string(coins));
    }
}

void UICoins::Update() {
    CountUp();
    const TickerText* ticker = m_tickerText.Get();
    const bool tickerActive = ticker != nullptr && ticker->IsActive();
    if (!tickerActive && !m_titleVisible) {
        platform::Log::Info("[UICoins] Play in");
        m_titleVisible = true;
        Play("In");
    }
}

void UICoins::CountUp() {
    if (m_coinsRemaining <= 0) {
        return;
    }
    m_timer -= platform::Time::DeltaTime();
    if (m_timer >= 0.0f) {
        return;
    }
    // At most one coin is counted per frame and any overshoot is dropped: with 0.03 s between
    // counts and 0.02 s frames, a coin lands every second frame.
    m_timer = m_timeBetweenCount;
    // Counted down as well, so a count set in content ends.
    --m_coinsRemaining;
    ++m_currentCoins;
    SetCoins(m_currentCoins);
}

void UICoins::Play(const char* id) {
    if (platform::TweenAnimation* animations = m_animations.Get()) {
        animations->Restart(id);
    }
}
