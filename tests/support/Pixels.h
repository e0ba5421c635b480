#pragma once

#include <QImage>
#include <QRect>

// How many pixels of the area are dark (text or a line, not a tint).
inline int darkPixels(const QImage &image, const QRect &area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 100)
                ++n;
    return n;
}
