# Read by ctest after test_windows has listed its tests (see CMakeLists.txt). The whole show in
# real time judges its recorded sound against the clock of the sound device: a stream starved of
# the CPU leaves a gap (seen at a load of 15 on the two cores), so it runs alone, as the Linux
# build's real-time runs do (label "real-time", tests/TestSchedule.cmake.in).
set_tests_properties("WindowsDemo.PlaysTheWholeShowWithTheSoundtrackSampleForSample" PROPERTIES
  RUN_SERIAL TRUE LABELS "windows;real-time")
