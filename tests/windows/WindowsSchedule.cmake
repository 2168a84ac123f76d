# Read by ctest after test_windows has listed its tests (see CMakeLists.txt). The whole show in
# real time judges its recorded sound sample for sample, never when it was played: like the Linux
# build's runs of the show at its own speed (label "real-time-show", tests/TestSchedule.cmake.in)
# it runs beside the other tests. Its stream ran dry once at a load of 15 on the two cores; two
# tests at a time make nothing like that (measured: three runs of three beside two busy loops, and
# two beside a build and a busy loop).
# Every other Windows test keeps a core busy (tests/TestSchedule.cmake.in); the show waits for the
# music's clock most of its time, so it takes no share of the cores.
# The Windows tests take turns on the Wine prefix, after the zip is made: a chain of about two
# minutes, which starts first (the zip's cost in tests/windows/CMakeLists.txt) and runs beside the
# rest. The shorter ones come before the show, which holds the prefix for a minute.
foreach(test IN LISTS test_windows_TESTS)
  if(NOT test STREQUAL "WindowsDemo.PlaysTheWholeShowWithTheSoundtrackSampleForSample")
    set_tests_properties("${test}" PROPERTIES RESOURCE_GROUPS busy:1 COST 40)
  endif()
endforeach()
set_tests_properties("WindowsDemo.PlaysTheWholeShowWithTheSoundtrackSampleForSample" PROPERTIES
  LABELS "windows;real-time-show" COST 30)
