// The browser backend: the frame goes to the page's <canvas>, input comes from
// the page's Pointer Events and keys, queued by the page's script, and the
// waits give the browser its turn until an event comes (Asyncify).
#pragma once

#include "dos/backend.h"

namespace platform {

Backend* web_backend();

}  // namespace platform
