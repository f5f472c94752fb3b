#pragma once
// What EGL says of the GL that would draw in the window's display: enough to tell a GPU from Mesa's
// software rasteriser without making a GL context.
#include <gdk/gdk.h>

#include <string>

namespace velmora::platform {

struct GlDevice {
    // An EGL display of the window's display could be initialised.
    bool available = false;
    // Its device's extensions (EGL_EXT_device_query), space-separated; empty when EGL cannot tell.
    std::string device_extensions;
    // Mesa's name for its driver (EGL_MESA_query_driver: "swrast", "iris", "radeonsi"…); empty when
    // the EGL is not Mesa's or cannot tell.
    std::string driver;
};

// Initialises an EGL display for `display` (X11 or Wayland), reads what it is and lets it go
// (a few ms; Mesa's libraries are loaded by WebKit in any case). Anything else: not available.
GlDevice probe_gl_device(GdkDisplay* display);

}  // namespace velmora::platform
