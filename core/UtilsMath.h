#pragma once

// The numeric helpers are part of Utils; their definitions live in UtilsMath.cpp.
#include "core/Utils.h"
