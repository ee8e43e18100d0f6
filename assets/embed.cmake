# tazel_embed_file(<sources-var> <symbol> <input> <output-cpp>)
#
# Adds a build rule that turns the binary file <input> into the C++ source
# <output-cpp>, which defines, in namespace tz::assets,
#     extern const unsigned char <symbol>[];
#     extern const std::size_t <symbol>_size;
# and appends <output-cpp> to the list named <sources-var> in the caller's
# scope. The source is rewritten at build time whenever <input> changes.
# A relative <input> is taken from the current source folder, a relative
# <output-cpp> from the current binary folder.
#
# Run as a script (cmake -P), with TAZEL_EMBED_INPUT, TAZEL_EMBED_OUTPUT and
# TAZEL_EMBED_SYMBOL defined, this file performs that conversion; the build
# rule calls it that way.

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TAZEL_EMBED_INPUT)
    file(READ "${TAZEL_EMBED_INPUT}" _hex HEX)
    string(LENGTH "${_hex}" _hex_length)
    math(EXPR _size "${_hex_length} / 2")
    if(_size EQUAL 0)
        # C++ has no empty arrays; the size still reads 0.
        set(_bytes "0")
    else()
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
        # Sixteen bytes to a line (CMake's regular expressions have no {n}).
        string(REPEAT "0x..," 16 _line)
        string(REGEX REPLACE "(${_line})" "\\1\n    " _bytes "${_bytes}")
        string(REGEX REPLACE "\n    $" "" _bytes "${_bytes}")
    endif()
    get_filename_component(_name "${TAZEL_EMBED_INPUT}" NAME)
    file(WRITE "${TAZEL_EMBED_OUTPUT}"
"// Generated from ${_name} by embed.cmake at build time. Do not edit.
#include <cstddef>

namespace tz::assets {

extern const unsigned char ${TAZEL_EMBED_SYMBOL}[];
extern const std::size_t ${TAZEL_EMBED_SYMBOL}_size;

const unsigned char ${TAZEL_EMBED_SYMBOL}[] = {
    ${_bytes}
};
const std::size_t ${TAZEL_EMBED_SYMBOL}_size = ${_size};

}  // namespace tz::assets
")
else()
    # Kept globally so that the function works from any folder.
    set_property(GLOBAL PROPERTY TAZEL_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

    function(tazel_embed_file sources_var symbol input output)
        if(NOT symbol MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
            message(FATAL_ERROR "tazel_embed_file: \"${symbol}\" is not a C++ identifier")
        endif()
        get_filename_component(input "${input}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(output "${output}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
        get_filename_component(name "${input}" NAME)
        get_property(script GLOBAL PROPERTY TAZEL_EMBED_SCRIPT)
        add_custom_command(
            OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}"
                "-DTAZEL_EMBED_INPUT=${input}"
                "-DTAZEL_EMBED_OUTPUT=${output}"
                "-DTAZEL_EMBED_SYMBOL=${symbol}"
                -P "${script}"
            DEPENDS "${input}" "${script}"
            COMMENT "Embedding ${name} as tz::assets::${symbol}"
            VERBATIM)
        set(${sources_var} ${${sources_var}} "${output}" PARENT_SCOPE)
    endfunction()
endif()
