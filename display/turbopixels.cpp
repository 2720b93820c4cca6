#include "display/turbopixels.h"

#include <algorithm>

namespace granulix {

bool lockSurface(Turbopixels& pixels, DrawingSurface& surface) {
    if (pixels.held != nullptr && pixels.held != &surface) pixels.held->unlock();
    pixels.held = &surface;
    SurfaceMemory granted;
    const bool ok = surface.lock(granted);
    // A surface that reports a negative size has no pixels (and 1 less than the least int would overflow).
    pixels.maxX = std::max(surface.width(), 0) - 1;
    pixels.maxY = std::max(surface.height(), 0) - 1;
    if (ok) {
        pixels.memory = granted;
        pixels.recorded = &surface;
    } else {
        if (pixels.recorded != &surface) { // never write into another surface's memory
            pixels.memory = {};
            pixels.recorded = nullptr;
        }
        pixels.held = nullptr; // nothing to unlock
    }
    return ok;
}

void unlockSurface(Turbopixels& pixels) {
    if (pixels.held != nullptr) pixels.held->unlock();
    pixels.held = nullptr;
}

} // namespace granulix
