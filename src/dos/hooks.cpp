// The device's hooks: one set for the process.
#include "dos/hooks.h"

namespace platform {

DeviceHooks& device_hooks() {
    static DeviceHooks hooks;
    return hooks;
}

}  // namespace platform
