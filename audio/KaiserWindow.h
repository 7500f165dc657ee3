#pragma once

// The Kaiser window at x (-1..1 across the window, 0 outside it) for shape `beta`:
// the higher beta, the lower the side lobes and the wider the main lobe of the
// filters it shapes (beta 9 gives side lobes near -90 dB).
double KaiserWindow(double x, double beta);
