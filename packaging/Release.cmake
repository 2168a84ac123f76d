# The release, laid out two ways from one build, as two install components:
#  - "portable", the default `cmake --install` and the archive: one folder that holds the programs
#    beside src/*.glsl, res/* and the README, so that it runs wherever it is unpacked;
#  - "debian", only for the Debian package: Debian's layout under /usr, the demo and the capture
#    in games/ under names of their own, the data in share/games/morvanta-2015, documentation,
#    manual pages, a menu entry and its icon. The programs find that data folder from where they
#    lie (src/show/DataFiles.h).
# cpack picks one component per generator (packaging/CPackOptions.cmake).
set(DEMO_PACKAGE_NAME morvanta-2015)
set(DEMO_PACKAGE_PROGRAM_FOLDER games)
set(DEMO_PACKAGE_DATA_FOLDER share/games/${DEMO_PACKAGE_NAME})
set(DEMO_PACKAGE_DOC_FOLDER share/doc/${DEMO_PACKAGE_NAME})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/show/DataFiles.cpp TARGET_DIRECTORY demo_show APPEND PROPERTY COMPILE_DEFINITIONS
  DEMO_INSTALLED_PROGRAM_FOLDER="${DEMO_PACKAGE_PROGRAM_FOLDER}"
  DEMO_INSTALLED_DATA_FOLDER="${DEMO_PACKAGE_DATA_FOLDER}")

install(TARGETS demo ${DEMO_TOOL_TARGETS} RUNTIME DESTINATION . COMPONENT portable)
install(FILES ${DEMO_SHADERS} DESTINATION src COMPONENT portable)
install(FILES ${DEMO_SONGS} DESTINATION res COMPONENT portable)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . COMPONENT portable)
# OPTIONAL: a build of chosen targets (as the tests do) may not have made the web page.
if(DEMO_BUILDS_WEB_PAGE)
  install(FILES ${DEMO_WEB_PAGE_FILE} DESTINATION . COMPONENT portable OPTIONAL)
endif()

# The Debian package's programs, each with its manual page (packaging/man/NAME.6).
set(DEMO_PACKAGE_PROGRAMS demo ${DEMO_PACKAGE_NAME} demo-capture ${DEMO_PACKAGE_NAME}-capture)
set(debian_component COMPONENT debian EXCLUDE_FROM_ALL)
set(compressed_files)
# Debian wants manual pages and the changelog compressed, without a time stamp inside.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
function(demo_compressed_copy source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9 -n -c ${source} > ${output} DEPENDS ${source})
  set(compressed_files ${compressed_files} ${output} PARENT_SCOPE)
endfunction()
while(DEMO_PACKAGE_PROGRAMS)
  list(POP_FRONT DEMO_PACKAGE_PROGRAMS target name)
  # Renamed, so installed as a file rather than a target; stripped like the targets are, and of
  # the compiler's notes as Debian's own packages are.
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${DEMO_PACKAGE_PROGRAM_FOLDER} RENAME ${name}
    ${debian_component})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DEMO_PACKAGE_PROGRAM_FOLDER}/${name}\")
    endif()" ${debian_component})
  set(page ${CMAKE_BINARY_DIR}/packaging/${name}.6.gz)
  demo_compressed_copy(${CMAKE_SOURCE_DIR}/packaging/man/${name}.6 ${page})
  install(FILES ${page} DESTINATION share/man/man6 ${debian_component})
endwhile()
install(FILES ${DEMO_SHADERS} DESTINATION ${DEMO_PACKAGE_DATA_FOLDER}/src ${debian_component})
install(FILES ${DEMO_SONGS} DESTINATION ${DEMO_PACKAGE_DATA_FOLDER}/res ${debian_component})
if(DEMO_BUILDS_WEB_PAGE)
  install(FILES ${DEMO_WEB_PAGE_FILE} DESTINATION ${DEMO_PACKAGE_DATA_FOLDER} ${debian_component} OPTIONAL)
endif()
demo_compressed_copy(${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${DEMO_PACKAGE_DOC_FOLDER} ${debian_component})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DEMO_PACKAGE_NAME}.desktop DESTINATION share/applications
  ${debian_component})
# The icon, drawn from the show itself (scripts/make-icons.sh), in the sizes menus ask for.
foreach(size 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${DEMO_PACKAGE_NAME}-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${DEMO_PACKAGE_NAME}.png ${debian_component})
endforeach()
add_custom_target(demo_package_files ALL DEPENDS ${compressed_files})

set(CPACK_PACKAGE_NAME ${DEMO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Team quillon")
set(CPACK_PACKAGE_CONTACT "Team quillon <maintainers@users.noreply.c-seed-c122f39c.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running real-time audiovisual demo")
# Debian wants the extended description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Morvanta 2015 by Team quillon plays a fixed 48-second show of
real-time computer graphics to music of its own, full screen at 1280 x 720
with OpenGL 3.3, and quits: metaballs seen through a pixelizer, a cellular
automaton run on the graphics card, and a torus textured with that
automaton. Its soundtrack is synthesised from two small text files before
the first frame.
.
morvanta-2015-capture renders the same show offline, frame by frame, as a
video (with ffmpeg), as pictures or as a sound file.")
set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/CPackOptions.cmake)
# The shared libraries the programs link (SFML, GLEW, OpenAL, X11, GL) become the package's
# dependencies; a GL driver is recommended, ffmpeg for the capture's video, Xvfb to run without
# a display.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg, xvfb, xauth")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
