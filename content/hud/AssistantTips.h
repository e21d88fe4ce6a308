#pragma once

class HUDAssistant;

// Everything the advisor says on its own: the intro's three tip sequences, the tutorial's indexed tips,
// every hint and reminder and the new-citizen refusal texts.
struct AssistantTips {
    static void Fill(HUDAssistant& assistant);
};
