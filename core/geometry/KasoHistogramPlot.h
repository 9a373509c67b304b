#pragma once
// Grey values of a histogram plot, row after row: pixel (x, y) at x + y·width; 255 is white, 0 black.

#include <vector>

namespace KasoMath {

struct KasoHistogramPlot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

} // namespace KasoMath
