// The page decoder and renderer as the program first had them: every page
// decoded again from the data start, byte by byte. Kept on purpose as the
// independent reference the program's decoder is compared with; do not share
// code with src/SDFAC.cpp or src/PARCACIZ.cpp.
#pragma once

#include <cstdint>

namespace oracle {

// Decodes pages 0 to kat of the open picture into per, on the program's state.
void sdfac();
// Draws like the program's parcaciz, decoding with oracle::sdfac.
void parcaciz(std::int32_t parsol, std::int32_t parust, std::int32_t parsag, std::int32_t paralt,
              std::int32_t konaxx, std::int32_t konayy, std::int32_t orank);

}  // namespace oracle
