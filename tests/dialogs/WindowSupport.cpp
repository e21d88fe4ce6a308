// The window tests' display, screenshot decoding and system-library leak rules, shared with this folder.
#include "platform/sdl/PngImage.cpp"
#include "platform/sdl/SystemLibraryLeaks.cpp"
#include "platform/sdl/XvfbDisplay.cpp"
