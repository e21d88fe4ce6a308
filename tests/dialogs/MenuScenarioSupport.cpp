// The menu tests' scenario support, compiled into this folder's executable as well.
#include "hud/MenuScenario.cpp"
#include "hud/ProbeMenu.cpp"
