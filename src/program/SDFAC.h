// The page decoder of the picture files.
#pragma once

// Decodes pages 0 to kat of the open picture; page kat is left in per.
void sdfac();
