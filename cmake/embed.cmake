# korvalune_embed(<target> NAME <function> FOLDER <folder> [DEPENDS <file>...])
#
# Compiles every file below a folder into the target, whose sources reach them by
#     #include "embedded/<function>.h"      // EmbeddedFiles <function>();
# For a folder that the build itself fills, DEPENDS names the outputs of the step that fills it.
function(korvalune_embed target)
    cmake_parse_arguments(PARSE_ARGV 1 embed "" "NAME;FOLDER" "DEPENDS")
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(source ${generated}/embedded/${embed_NAME}.cpp)
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/write_embedded.cmake)
    if(NOT embed_DEPENDS)
        file(GLOB_RECURSE embed_DEPENDS CONFIGURE_DEPENDS ${embed_FOLDER}/*)
    endif()
    # Written only when the list changes, so that a file taken away is embedded no more.
    set(listing ${generated}/embedded/${embed_NAME}.files)
    string(JOIN "\n" listed ${embed_DEPENDS})
    file(CONFIGURE OUTPUT ${listing} CONTENT "${listed}\n" @ONLY)

    file(CONFIGURE OUTPUT ${generated}/embedded/${embed_NAME}.h CONTENT [[
#pragma once
#include "base/embedded_files.h"
namespace korvalune { EmbeddedFiles ${embed_NAME}(); }
]])
    add_custom_command(
        OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -DNAME=${embed_NAME} -DFOLDER=${embed_FOLDER} -DOUTPUT=${source} -P ${script}
        DEPENDS ${embed_DEPENDS} ${listing} ${script}
        COMMENT "Embedding ${embed_NAME}"
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
    target_include_directories(${target} PRIVATE ${generated})
endfunction()
