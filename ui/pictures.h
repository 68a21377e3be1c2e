#pragma once

#include "vcl/picture.h"

// The program's own pixel art.

// 16 x 16: a sheet of paper with yellow rays around it.
vcl::TPicture OpenFileGlyph();

// 16 x 16: a sheet of paper with a red arrow pointing down into a diskette.
vcl::TPicture SaveFileGlyph();

// 32 x 32 in 16 colours: a chip whose contents go, as an arrow shows, onto a sheet of hex text.
vcl::TPicture ApplicationIcon();
