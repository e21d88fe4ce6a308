#pragma once

#include <functional>
#include <optional>

// The permission to write files, asked before a city is started or deleted. It is answered inside the game:
// the request grants at once, before it returns, and asks the device for nothing.
class Permission {
public:
    enum class Type { WriteFile = 0 };
    enum class Answer { Allow, Deny, DenyAndNeverAskAgain };

    static void Request(Type type, const std::function<void()>& onAllow, const std::function<void()>& onDeny,
                        const std::function<void()>& onDenyAndNeverAskAgain);

    // Tests answer with a refusal; nullopt goes back to granting.
    static void OverrideAnswer(std::optional<Answer> answer);
};
