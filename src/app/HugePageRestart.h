#pragma once

#include <optional>
#include <string>
#include <string_view>

// Start-up touches tens of megabytes of fresh memory before the first frame (the rasterizer's
// render targets, the shader compiler's working memory), and every fresh 4 KiB page costs a
// fault; on a virtual machine those faults were a quarter of the time to the first frame. Where
// the kernel hands out transparent huge pages only to memory that asks for them ("madvise"
// mode), the C library's allocator asks only when its glibc.malloc.hugetlb tunable says so, and
// it reads its tunables when the program starts. So the demo restarts itself once, at the very
// beginning, with that tunable added; so does the capture tool, where it saved a tenth of a
// video's time.

// The GLIBC_TUNABLES value to restart with, given the current one (null when unset) and the
// kernel's transparent huge page setting (the text of
// /sys/kernel/mm/transparent_hugepage/enabled); nothing when a restart would not help: the
// kernel gives huge pages to all memory or to none, or the tunable is set already (by the user,
// or by the restart itself).
std::optional<std::string> hugePageTunables(const char* currentTunables, std::string_view transparentHugePages);

// Restarts the running program (the same file, arguments and environment, plus the tunable)
// when hugePageTunables says so and the C library knows the tunable. Returns only when it does
// not restart or the restart fails, and then the program goes on as it is. Call it first in
// main, before any thread starts.
void restartWithHugePages(char** argv);
