# korvalune_sources(<variable> <folder>)
#
# The C++ sources below a folder, less those of the other system (*_macos.cpp, *_linux.cpp), the
# entry points (main.cpp) of executables, and the folders of small programs (*_tool/), which are built
# with the libraries that only they need.
function(korvalune_sources variable folder)
    # Relative, so that the folders above have no say.
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "(^|/)[^/]*_tool/")
    if(APPLE)
        list(FILTER sources EXCLUDE REGEX "(_linux|(^|/)main)\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "(_macos|(^|/)main)\\.cpp$")
    endif()
    list(TRANSFORM sources PREPEND ${folder}/)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# korvalune_room([USES <room>...] [LIBRARIES <private>...] [PUBLIC_LIBRARIES <public>...])
#
# Makes the calling folder of src/ a library named after it (src/reports/model: reports_model).
#
# src/ itself is on no include path. Each room offers a folder that holds just a link to itself, so
# `#include "db/database.h"` compiles only in a room that uses db, directly or through another.
function(korvalune_room)
    cmake_parse_arguments(PARSE_ARGV 0 room "" "" "USES;LIBRARIES;PUBLIC_LIBRARIES")
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" name ${path})

    foreach(used IN LISTS room_USES)
        if(NOT TARGET ${used})
            message(FATAL_ERROR "src/${path} cannot use ${used}: it is not a room listed before it")
        endif()
    endforeach()

    set(link ${PROJECT_BINARY_DIR}/include/${name}/${path})
    cmake_path(GET link PARENT_PATH link_folder)
    file(MAKE_DIRECTORY ${link_folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)

    korvalune_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_BINARY_DIR}/include/${name})
    target_link_libraries(${name} PUBLIC ${room_USES} ${room_PUBLIC_LIBRARIES} PRIVATE ${room_LIBRARIES})
    set_property(GLOBAL APPEND PROPERTY KORVALUNE_ROOMS ${path})
endfunction()

# korvalune_filter(<name> ROOM <room> SOURCES <file>... LIBRARIES <library>...)
#
# A small program that a room runs with run_filter. It is looked for beside whichever program is running, so the
# folders of the tests and the benchmarks get a link to it.
function(korvalune_filter name)
    cmake_parse_arguments(PARSE_ARGV 1 filter "" "ROOM" "SOURCES;LIBRARIES")
    add_executable(${name} ${filter_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/include/${filter_ROOM})
    target_link_libraries(${name} PRIVATE base ${filter_LIBRARIES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    add_dependencies(${filter_ROOM} ${name})

    foreach(folder IN ITEMS tests bench)
        file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
        file(CREATE_LINK ../${name} ${PROJECT_BINARY_DIR}/${folder}/${name} SYMBOLIC)
    endforeach()
endfunction()
