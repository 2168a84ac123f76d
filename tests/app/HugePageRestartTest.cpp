#include "app/HugePageRestart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TunablesCase {
    const char* name;
    const char* current;  // GLIBC_TUNABLES, null when unset
    const char* transparentHugePages;
    std::optional<std::string> expected;
};

class HugePageTunables : public ::testing::TestWithParam<TunablesCase> {};

TEST_P(HugePageTunables, RestartsOnlyWhereItHelpsAndOnlyOnce)
{
    const TunablesCase& c = GetParam();
    EXPECT_EQ(hugePageTunables(c.current, c.transparentHugePages), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HugePageTunables,
    ::testing::Values(
        TunablesCase{"UnsetInMadviseMode", nullptr, "always [madvise] never\n", "glibc.malloc.hugetlb=1"},
        TunablesCase{"EmptyInMadviseMode", "", "always [madvise] never\n", "glibc.malloc.hugetlb=1"},
        TunablesCase{"KeepsTheUsersOwnTunables", "glibc.malloc.arena_max=2", "always [madvise] never\n",
                     "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // The restarted program finds its own tunable and goes on: one restart, never a loop.
        TunablesCase{"AlreadyRestarted", "glibc.malloc.hugetlb=1", "always [madvise] never\n", std::nullopt},
        TunablesCase{"TheUsersOwnChoiceStands", "glibc.malloc.hugetlb=0", "always [madvise] never\n", std::nullopt},
        TunablesCase{"AmongOtherTunables", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2",
                     "always [madvise] never\n", std::nullopt},
        // All memory gets huge pages anyway, or none can.
        TunablesCase{"AlwaysMode", nullptr, "[always] madvise never\n", std::nullopt},
        TunablesCase{"NeverMode", nullptr, "always madvise [never]\n", std::nullopt},
        // A kernel without transparent huge pages has no such file.
        TunablesCase{"NoSetting", nullptr, "", std::nullopt}),
    [](const ::testing::TestParamInfo<TunablesCase>& info) { return std::string(info.param.name); });

}  // namespace
