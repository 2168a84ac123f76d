// Linked into every program of the sanitizer build only.
//
// The X/OpenGL stack unloads the GL driver (Mesa's *_dri.so, with LLVM behind it) when the last
// display connection closes. Allocations the driver never frees are then reported by the leak
// checker at exit with stack frames in a module that no longer exists, which no suppression by
// library name can match. Keeping every shared library loaded until the process ends keeps
// those frames attributable, so tests/sanitizer/lsan.supp can suppress exactly the system's GL,
// X and OpenAL libraries and nothing of this project.
extern "C" int dlclose(void*)
{
    return 0;
}
