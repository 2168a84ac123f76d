# Makes the release packages that the release tests share, the archive and the Debian package,
# into FOLDER, afresh: run by the test ReleasePackages.Make from the build folder.
#   cmake -DCPACK=... -DFOLDER=... -P MakePackages.cmake
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${CPACK}" -G "TGZ;DEB" -B "${FOLDER}" --config CPackConfig.cmake RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack could not make the release packages (exit status ${status})")
endif()
