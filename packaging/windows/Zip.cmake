# The Windows zip: one folder, morvanta-2015-VERSION-win64, that holds the demo as
# morvanta-2015.exe beside OpenAL32.dll, the shaders in src/ and the songs in res/ (the relative
# paths the demo reads, looked up beside the program), README.txt and the licence texts of every
# library inside the two files.
install(TARGETS demo RUNTIME DESTINATION .)
install(PROGRAMS ${OPENAL_DLL_STRIPPED} DESTINATION .)
install(FILES ${DEMO_SHADERS} DESTINATION src)
install(FILES ${DEMO_SONGS} DESTINATION res)
# The OpenAL Soft version the README names, from the source tarball the libraries were built from.
file(STRINGS ${DEMO_WINDOWS_PREFIX}/.complete openal_tarball REGEX "^openal-soft_")
string(REGEX REPLACE "^openal-soft_([^.]+\\.[^.]+\\.[^.]+)\\..*" "\\1" OPENAL_VERSION "${openal_tarball}")
# Windows' own editor wants CRLF line ends.
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
install(DIRECTORY ${DEMO_WINDOWS_PREFIX}/licenses/ DESTINATION licenses)
# The compiler's runtime (MinGW-w64's winpthreads and C runtime start-up code) and Eigen, whose
# headers are compiled in.
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses/MinGW-w64)
install(FILES /usr/share/doc/libeigen3-dev/copyright DESTINATION licenses/Eigen)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME morvanta-2015)
set(CPACK_PACKAGE_VENDOR "Team quillon")
set(CPACK_PACKAGE_FILE_NAME morvanta-2015-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
