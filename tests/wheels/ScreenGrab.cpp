// SPDX-License-Identifier: MIT
// Kept apart from the tests: Xlib's names (Drawable, None, ...) clash with ours.
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Copies a rectangle of the X root window into a wxImage, pixel by pixel.
wxImage GrabScreen(const wxRect& rect)
{
    // Opened by the first call and kept for later ones; a failed open is kept too, so each later
    // call returns an invalid image.
    static Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || rect.width <= 0 || rect.height <= 0) {
        return wxImage();
    }
    XImage* shot = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                             static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return wxImage();
    }
    wxImage image(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            // Expects red in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xFFC800 gives 255,
            // 200, 0.
            image.SetRGB(x, y, static_cast<unsigned char>((pixel & shot->red_mask) >> 16),
                         static_cast<unsigned char>((pixel & shot->green_mask) >> 8),
                         static_cast<unsigned char>(pixel & shot->blue_mask));
        }
    }
    XDestroyImage(shot);
    return image;
}
