// The numbers of the program's resources (windows/bomp.rc), shared by the
// resource script and the code that loads them.
#pragma once

// The program icon: 16, 24, 32, 48 and 256 pixels, 16 colours.
#define BOMP_PROGRAM_ICON 1
