// Memory made ready for the first screen once the main menu is up
// (platform_posix.cpp, platform_windows.cpp).
#pragma once

#include <thread>

namespace selvano::platform {

// Keeps the memory the program frees for its next use instead of giving it
// back at once, and has a few tens of megabytes of it touched on the thread
// returned (joined when it is destroyed): the first screen's thousands of
// small allocations (the register's players, the lines of a list) then find
// pages already mapped instead of faulting each one in. Nothing, and no
// thread, where the C library has no such setting.
std::jthread prepare_heap();

}  // namespace selvano::platform
