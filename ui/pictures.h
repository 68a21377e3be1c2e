#pragma once

#include <QIcon>
#include <QImage>

// The program's own pixel art.

// 16 x 16: a sheet of paper with yellow rays around it, with a greyed form for the disabled state.
QIcon OpenFileGlyph();

// 16 x 16: a sheet of paper with a red arrow pointing down into a diskette, with a greyed form.
QIcon SaveFileGlyph();

// 32 x 32 in 16 colours: a chip whose contents go, as an arrow shows, onto a sheet of hex text.
QIcon ApplicationIcon();
// The same picture as an image, transparent around the drawing (the installed icons are made
// from it).
QImage ApplicationIconImage();
