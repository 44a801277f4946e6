#include "server/background_priority.h"

#include <pthread.h>
#include <sched.h>

namespace selvano::server {

void yield_to_foreground() {
#ifdef SCHED_IDLE
    // Linux: an idle-class thread gets the processor only when no normal
    // thread wants it, and any user may lower a thread of his own to it.
    // Elsewhere nothing is done: a nice value there would apply to the whole
    // process, the screens included.
    sched_param none{};
    (void)pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
#endif
}

}  // namespace selvano::server
