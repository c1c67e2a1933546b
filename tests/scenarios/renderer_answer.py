"""renderer_answer.py GAME VERDICT

Prints the renderer try's answer VERDICT (P or M) as the game GAME, started
in this environment on this display, keeps it in its tree's
Cache/accelerated_renderer.txt: a start that finds it there makes no try.
The key is the game's own: its binary, the dynamic linker's cache, this
boot, the display's socket, the SDL in use and the variables that choose a
driver or a library."""
import ctypes
import os
import sys

VARIABLES = ["DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_OPENGL_LIBRARY",
             "SDL_VIDEO_EGL_DRIVER", "SDL_VIDEO_X11_FORCE_EGL", "LIBGL_DRIVERS_PATH", "LIBGL_ALWAYS_SOFTWARE",
             "LIBGL_ALWAYS_INDIRECT", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME",
             "__EGL_VENDOR_LIBRARY_FILENAMES", "LD_LIBRARY_PATH", "LD_PRELOAD"]


def stamp(path):
    st = os.stat(path)
    sec = lambda ns: "%d.%d" % divmod(ns, 10**9)
    return "%d:%d:%d:%s:%s" % (st.st_dev, st.st_ino, st.st_size, sec(st.st_mtime_ns), sec(st.st_ctime_ns))


def socket():
    name = os.environ.get("DISPLAY", "")
    if name.startswith("unix:"):
        name = name[4:]
    number = name[1:].split(".")[0]
    if not name.startswith(":") or not number.isdigit():
        sys.exit("renderer_answer.py: not a local X display: %r" % os.environ.get("DISPLAY"))
    return "/tmp/.X11-unix/X" + number


class Version(ctypes.Structure):
    _fields_ = [("major", ctypes.c_uint8), ("minor", ctypes.c_uint8), ("patch", ctypes.c_uint8)]


def main():
    game, verdict = os.path.realpath(sys.argv[1]), sys.argv[2]
    with open("/proc/sys/kernel/random/boot_id") as f:
        boot = f.readline().rstrip("\n")
    version = Version()
    ctypes.CDLL("libSDL2-2.0.so.0").SDL_GetVersion(ctypes.byref(version))
    key = " ".join(["1", stamp(game), stamp("/etc/ld.so.cache"), boot, stamp(socket())])
    key += " sdl=%d.%d.%d exe=%s" % (version.major, version.minor, version.patch, game)
    for name in VARIABLES:
        value = os.environ.get(name)
        key += " " + name + ("-" if value is None else "=" + value)
    sys.stdout.write(key.replace("\n", " ").replace("\r", " ") + "\n" + verdict + "\n")


if __name__ == "__main__":
    main()
