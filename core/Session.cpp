/*
 * Returns the registered session, or one shared static session while none is set.
 */
#include "core/Session.h"

Session& Session::Current() {
    static Session standIn;
    return s_current != nullptr ? *s_current : standIn;
}
