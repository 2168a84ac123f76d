# The show's data files: the shader files in src/ and the song files in res/. Sets DEMO_SHADERS
# and DEMO_SONGS to them, for the install rules, and DEMO_DATA_FILE_COPIES to their copies beside
# the programs in the build folder (made by whichever target depends on them), so that the
# build folder runs as it is.
function(demo_data_files)
  file(GLOB shaders CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.glsl)
  file(GLOB songs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/*)
  set(copies)
  foreach(file IN LISTS shaders songs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${rel}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${CMAKE_BINARY_DIR}/${rel}
      DEPENDS ${file} VERBATIM)
    list(APPEND copies ${CMAKE_BINARY_DIR}/${rel})
  endforeach()
  set(DEMO_SHADERS ${shaders} PARENT_SCOPE)
  set(DEMO_SONGS ${songs} PARENT_SCOPE)
  set(DEMO_DATA_FILE_COPIES ${copies} PARENT_SCOPE)
endfunction()
