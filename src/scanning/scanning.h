// One-switch scanning: for a child who can press one key (or a switch, or tap
// a touch screen) and nothing else. In the program's keyboard mode the book
// moves the pointer itself, by handing the program the arrow keys its
// keyboard mode steps by: a line sweeps across the screen until the switch
// stops it, then down and up the screen until the switch stops it again; the
// next press is the click (Space). A few seconds without that press start the
// sweep again, and so does each click.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace scanning {

// How long the pointer stays on each step of the sweep.
enum class ScanSpeed { Slow, Medium, Fast };

// The speed named "slow", "medium" or "fast", or nothing for any other name.
std::optional<ScanSpeed> scan_speed_named(std::string_view name);

struct ScanTiming {
    int step_ms;     // between two steps of a sweep
    int start_ms;    // from a press (or a click) to the first step of the next sweep
    int give_up_ms;  // stopped on a point, no press this long: the sweep starts again
};
ScanTiming scan_timing(ScanSpeed speed);

// Where scanning is: sweeping across, sweeping down and up, or stopped on the point.
enum class ScanPhase { Across, UpDown, OnPoint };

// Scanning on, at this speed, from the program's next key wait on; the
// program must be in its keyboard mode. Scanning stays on through a platform
// reset (it starts again from its first sweep).
void start_scanning(ScanSpeed speed);
void stop_scanning();
bool scanning_on();
ScanPhase scan_phase();

}  // namespace scanning
