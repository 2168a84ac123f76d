# One static library per source folder, demo_FOLDER, made from the folder's own .cpp files. A
# folder's CMakeLists.txt calls this and names what its code links; programs link the libraries,
# never another folder's files. LEAVE_OUT names the folder's files that another platform's
# build does without (each with the reason, where the folder calls this).
function(demo_folder_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LEAVE_OUT;LINK")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file IN LISTS ARG_LEAVE_OUT)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_library(demo_${folder} STATIC ${sources})
  target_include_directories(demo_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(demo_${folder} PUBLIC ${ARG_LINK})
endfunction()
