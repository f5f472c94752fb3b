/*
 * Probes the GL device behind a GDK display through EGL without creating a context. It gets a
 * platform display for the X11 or Wayland backend, initialises it, reads the device extensions and
 * the driver name through extension entry points looked up at run time, and then terminates it. A
 * missing entry point or a failed query only leaves its own field empty. Only a missing platform
 * display or a failed eglInitialize leaves available false.
 */
#include "platform/gl_device.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace velmora::platform {
namespace {

// EGL_MESA_query_driver; its prototype is not in every eglext.h.
using GetDisplayDriverName = const char* (*)(EGLDisplay);

EGLDisplay platform_display(GdkDisplay* display) {
    // Looked up at run time, so an EGL without this extension yields EGL_NO_DISPLAY instead of a
    // probe.
    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_display || !display) return EGL_NO_DISPLAY;
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display))
        return get_display(EGL_PLATFORM_X11_KHR, gdk_x11_display_get_xdisplay(display), nullptr);
#endif
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display))
        return get_display(EGL_PLATFORM_WAYLAND_KHR, gdk_wayland_display_get_wl_display(display), nullptr);
#endif
    return EGL_NO_DISPLAY;
}

std::string device_extensions(EGLDisplay egl) {
    auto query_display = reinterpret_cast<PFNEGLQUERYDISPLAYATTRIBEXTPROC>(eglGetProcAddress("eglQueryDisplayAttribEXT"));
    auto query_device = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    EGLAttrib device = 0;
    // Both entry points and a non-zero device handle are needed; otherwise the result is an empty
    // string.
    if (!query_display || !query_device || !query_display(egl, EGL_DEVICE_EXT, &device) || !device) return {};
    const char* extensions = query_device(reinterpret_cast<EGLDeviceEXT>(device), EGL_EXTENSIONS);
    return extensions ? extensions : "";
}

std::string driver_name(EGLDisplay egl) {
    auto name = reinterpret_cast<GetDisplayDriverName>(eglGetProcAddress("eglGetDisplayDriverName"));
    const char* driver = name ? name(egl) : nullptr;
    return driver ? driver : "";
}

}  // namespace

GlDevice probe_gl_device(GdkDisplay* display) {
    GlDevice found;
    const EGLDisplay egl = platform_display(display);
    if (egl == EGL_NO_DISPLAY) return found;
    EGLint major = 0, minor = 0;
    // A failed initialisation returns with available still false.
    if (!eglInitialize(egl, &major, &minor)) return found;
    found.available = true;
    found.device_extensions = device_extensions(egl);
    found.driver = driver_name(egl);
    eglTerminate(egl);
    return found;
}

}  // namespace velmora::platform
