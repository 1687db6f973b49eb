# A static library made of the sources of one folder whose names start with the given prefixes.
# Each stage of the road from file to machine has its own prefix, so a stage is one library
# that can be built and tested alone.
function(brelun_library name)
  cmake_parse_arguments(ARG "" "" "PREFIXES;DEPS" ${ARGN})
  set(sources "")
  foreach(prefix IN LISTS ARG_PREFIXES)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A stage whose sources are not written yet: its headers still serve.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Every sub-folder of the current folder that has a CMakeLists.txt.
function(brelun_add_subfolders)
  file(GLOB children CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
