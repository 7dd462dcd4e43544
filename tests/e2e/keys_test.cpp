// The window backend's own arithmetic: PC scan codes for the keys, and the
// whole scale of the screen in an area.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_backend.h"

namespace {

TEST(ScanCodes, KeysGiveThePcScanCodes) {
    // USB HID usage (the numbering SDL's scancodes follow) -> PC scan code.
    struct Row {
        int hid;
        int scan;
    } rows[] = {
        {44, 0x39},  {40, 0x1C},  {82, 0x48},  {81, 0x50},  {80, 0x4B},  {79, 0x4D},  // Space Enter arrows
        {41, 0x01},  {42, 0x0E},  {43, 0x0F},                                         // Escape Backspace Tab
        {4, 0x1E},   {20, 0x10},  {26, 0x11},  {8, 0x12},   {29, 0x2C},  {16, 0x32},  // A Q W E Z M
        {30, 0x02},  {38, 0x0A},  {39, 0x0B},                                         // 1 9 0
        {58, 0x3B},  {67, 0x44},                                                      // F1 F10
        {88, 0x1C},  {96, 0x48},                                                      // keypad Enter, 8
        {225, 0},    {224, 0},    {68, 0},     {57, 0},                               // Shift Ctrl F11 Caps
    };
    for (Row r : rows) EXPECT_EQ(platform::pc_scan_code(r.hid), r.scan) << "HID usage " << r.hid;
}

TEST(Scale, LargestWholeScaleThatFitsAtLeastOne) {
    struct Row {
        int w, h, k;
    } rows[] = {
        {640, 480, 1}, {1279, 960, 1}, {1280, 959, 1}, {1280, 960, 2}, {1920, 1080, 2},
        {1920, 1440, 3}, {3840, 2160, 4}, {320, 200, 1}, {0, 0, 1},
    };
    for (Row r : rows) EXPECT_EQ(platform::whole_scale(r.w, r.h), r.k) << r.w << "x" << r.h;
}

}  // namespace
