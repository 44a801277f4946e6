// The threads that answer the phones give way to the director: they run only
// on processor time the screens leave over, so a hall of phones polling never
// makes a score entry or a redraw wait.
#pragma once

namespace selvano::server {

// Puts the calling thread, and the threads it starts afterwards, at the
// lowest priority the system gives without special rights. A system that
// refuses leaves the thread as it was: serving still works, only less politely.
void yield_to_foreground();

}  // namespace selvano::server
