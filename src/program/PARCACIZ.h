// The renderer: any rectangle of the open picture, at any screen position,
// shrunk or enlarged.
#pragma once

#include <cstdint>

// Draws source columns parsol..parsag-1, rows parust..paralt-1 with its top
// left at (konaxx, konayy), at zoom ratio orank (1 quarter, 2 half, 3-7 actual
// size, from 8 on orank div 4 times).
void parcaciz(std::int32_t parsol, std::int32_t parust, std::int32_t parsag, std::int32_t paralt,
              std::int32_t konaxx, std::int32_t konayy, std::int32_t orank);
