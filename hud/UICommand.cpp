#include "hud/UICommand.h"
