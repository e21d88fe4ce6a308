#pragma once

#include "support/FakeGameContext.h"

namespace building_test {

// A controller that only says whether a session is loading and which debug marks are drawn.
using LoadingController = support::FakeGameContext;

} // namespace building_test
