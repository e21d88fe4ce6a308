/*
 * Picks one of three callbacks by the override, or by Allow when none is set, and runs it before
 * Request returns.
 */
#include "dialogs/Permission.h"

namespace {

std::optional<Permission::Answer> g_answerOverride;

// Calling an empty std::function throws, so a callback the caller left out is skipped.
void Run(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

} // namespace

void Permission::Request(Type type, const std::function<void()>& onAllow, const std::function<void()>& onDeny,
                         const std::function<void()>& onDenyAndNeverAskAgain) {
    (void)type;
    switch (g_answerOverride.value_or(Answer::Allow)) {
    case Answer::Allow:
        Run(onAllow);
        return;
    case Answer::Deny:
        Run(onDeny);
        return;
    case Answer::DenyAndNeverAskAgain:
        Run(onDenyAndNeverAskAgain);
        return;
    }
}

void Permission::OverrideAnswer(std::optional<Answer> answer) {
    g_answerOverride = answer;
}
