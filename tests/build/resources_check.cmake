# SPDX-License-Identifier: MIT
# Reads the resources of a built Windows executable with icoutils' wrestool
# and icotool and fails unless it holds what a Windows desktop reads of it:
#  - one icon group, of the icons 16, 20, 24, 32, 40, 48, 64 and 256 pixels
#    square;
#  - one version resource whose numbers (file and product) are the project's
#    version and whose strings name the program, its file, the version, the
#    product, the publisher and LICENSE's copyright line, in US English and
#    UTF-16 (translation 0x0409, 1200);
#  - one manifest, the process's (resource 1), that asks for no elevation,
#    per-monitor (version 2) DPI awareness, UTF-8 as the code page and the
#    common controls of version 6.
# Without icoutils it says SKIPPED and ctest counts the test as skipped.
#   cmake -DPROGRAM=... -DNAME=vaskerel -DVERSION=1.0.0 -DLICENSE=.../LICENSE
#         -DWRESTOOL=... -DICOTOOL=... -DWORK_DIR=... -P resources_check.cmake
if(NOT WRESTOOL OR NOT ICOTOOL)
    message("SKIPPED: wrestool and icotool (icoutils) are needed to read the resources")
    return()
endif()
if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "no program ${PROGRAM}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "OUTPUT_FILE;OUTPUT_VARIABLE" "COMMAND")
    if(ARG_OUTPUT_FILE)
        execute_process(COMMAND ${ARG_COMMAND} OUTPUT_FILE "${ARG_OUTPUT_FILE}"
                        RESULT_VARIABLE status ERROR_VARIABLE errors)
    else()
        execute_process(COMMAND ${ARG_COMMAND} OUTPUT_VARIABLE output
                        RESULT_VARIABLE status ERROR_VARIABLE errors)
        set(${ARG_OUTPUT_VARIABLE} "${output}" PARENT_SCOPE)
    endif()
    if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
        string(REPLACE ";" " " line "${ARG_COMMAND}")
        message(FATAL_ERROR "${line}: status ${status}\n${errors}")
    endif()
endfunction()

# The resources, one line each: --type=14 --name=1 --language=1033 [...].
# Windows' own types are named by wrestool (--type=14 may read as
# --type=group_icon); their numbers are what the lines are matched by here.
run(COMMAND "${WRESTOOL}" --list "${PROGRAM}" OUTPUT_VARIABLE listing)
message(STATUS "${NAME}.exe's resources:\n${listing}")
function(count_of type out)
    string(REGEX MATCHALL "--type=${type} [^\n]*" lines "${listing}")
    list(LENGTH lines count)
    set(${out} ${count} PARENT_SCOPE)
    set(${out}_lines "${lines}" PARENT_SCOPE)
endfunction()
foreach(type 14 16 24)
    count_of(${type} count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${count} resources of type ${type} in ${PROGRAM}, not one")
    endif()
endforeach()

# The icon group, as an .ico file: its icons' sizes.
run(COMMAND "${WRESTOOL}" --extract --type=14 "${PROGRAM}" OUTPUT_FILE "${WORK_DIR}/icon.ico")
run(COMMAND "${ICOTOOL}" --list "${WORK_DIR}/icon.ico" OUTPUT_VARIABLE icons)
string(REGEX MATCHALL "--width=[0-9]+ --height=[0-9]+" dimensions "${icons}")
set(sizes "")
foreach(dimension IN LISTS dimensions)
    string(REGEX REPLACE "--width=([0-9]+) --height=([0-9]+)" "\\1;\\2" pair "${dimension}")
    list(GET pair 0 width)
    list(GET pair 1 height)
    if(NOT width EQUAL height)
        message(FATAL_ERROR "an icon of ${width}x${height} pixels is not square")
    endif()
    list(APPEND sizes ${width})
endforeach()
list(SORT sizes COMPARE NATURAL)
if(NOT sizes STREQUAL "16;20;24;32;40;48;64;256")
    message(FATAL_ERROR "the icon group's sizes are [${sizes}], not 16 to 64 and 256:\n${icons}")
endif()

# The manifest: XML text.
run(COMMAND "${WRESTOOL}" --extract --raw --type=24 "${PROGRAM}" OUTPUT_VARIABLE manifest)
count_of(24 count)
if(NOT count_lines MATCHES "^--type=24 --name=1 ")
    message(FATAL_ERROR "the manifest is not resource 1, which Windows reads: ${count_lines}")
endif()
foreach(expected
        "<requestedExecutionLevel level=\"asInvoker\""
        "<dpiAware [^>]*>true/pm</dpiAware>"
        "<dpiAwareness [^>]*>PerMonitorV2, *PerMonitor</dpiAwareness>"
        "<activeCodePage [^>]*>UTF-8</activeCodePage>"
        "name=\"Microsoft.Windows.Common-Controls\"[^>]* version=\"6.0.0.0\"[^>]* publicKeyToken=\"6595b64144ccf1df\""
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>")
    if(NOT manifest MATCHES "${expected}")
        message(FATAL_ERROR "the manifest does not match ${expected}:\n${manifest}")
    endif()
endforeach()

# The version resource: a tree of blocks, each
#   WORD length, WORD value length, WORD type (1 text, 0 binary),
#   UTF-16 key ending in a 0, padding to 4 bytes, value, padding to 4 bytes,
#   child blocks up to length,
# read from its bytes as hexadecimal digits. Every value is recorded as
# path/of/keys=value: text values decoded, binary ones as hexadecimal.
run(COMMAND "${WRESTOOL}" --extract --raw --type=16 "${PROGRAM}" OUTPUT_FILE "${WORK_DIR}/version.bin")
file(READ "${WORK_DIR}/version.bin" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")

function(word offset out) # little endian
    math(EXPR last "${size} - 2")
    if(offset GREATER last)
        message(FATAL_ERROR "the version resource ends at byte ${offset}, inside a block")
    endif()
    math(EXPR at "${offset} * 2")
    string(SUBSTRING "${hex}" ${at} 4 bytes)
    string(SUBSTRING "${bytes}" 0 2 low)
    string(SUBSTRING "${bytes}" 2 2 high)
    math(EXPR value "0x${high}${low}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()
function(aligned offset out)
    math(EXPR value "(${offset} + 3) / 4 * 4")
    set(${out} ${value} PARENT_SCOPE)
endfunction()
# UTF-16 text from offset up to its 0 or `units` code units; a character
# beyond ASCII (none is expected) is written <U+XXXX>.
function(text offset units out next)
    set(result "")
    set(count 0)
    while(count LESS units)
        word(${offset} unit)
        math(EXPR offset "${offset} + 2")
        math(EXPR count "${count} + 1")
        if(unit EQUAL 0)
            break()
        elseif(unit GREATER_EQUAL 32 AND unit LESS 127)
            string(ASCII ${unit} character)
            string(APPEND result "${character}")
        else()
            math(EXPR code "${unit}" OUTPUT_FORMAT HEXADECIMAL)
            string(APPEND result "<U+${code}>")
        endif()
    endwhile()
    set(${out} "${result}" PARENT_SCOPE)
    set(${next} ${offset} PARENT_SCOPE)
endfunction()
set(entries "")
function(read_block offset path)
    word(${offset} length)
    math(EXPR at "${offset} + 2")
    word(${at} value_length)
    math(EXPR at "${offset} + 4")
    word(${at} type)
    math(EXPR at "${offset} + 6")
    math(EXPR end "${offset} + ${length}")
    if(length LESS 6 OR end GREATER size)
        message(FATAL_ERROR "a block of ${length} bytes at byte ${offset} of ${size}")
    endif()
    text(${at} 1000 key at)
    aligned(${at} at)
    set(key "${path}${key}")
    if(type EQUAL 1)
        text(${at} ${value_length} value after)
        math(EXPR after "${at} + ${value_length} * 2")
    else()
        math(EXPR digit "${at} * 2")
        math(EXPR count "${value_length} * 2")
        string(SUBSTRING "${hex}" ${digit} ${count} value)
        math(EXPR after "${at} + ${value_length}")
    endif()
    if(value_length GREATER 0 OR type EQUAL 1)
        set(entries "${entries}${key}=${value}\n")
    endif()
    aligned(${after} at)
    while(at LESS end)
        read_block(${at} "${key}/")
        word(${at} child)
        math(EXPR at "${at} + ${child}")
        aligned(${at} at)
    endwhile()
    set(entries "${entries}" PARENT_SCOPE)
endfunction()
read_block(0 "")
message(STATUS "the version resource:\n${entries}")

# VS_FIXEDFILEINFO: signature 0xFEEF04BD, structure version, then the file's
# and the product's versions, each two DWORDs major.minor and patch.0.
string(REGEX MATCH "\nVS_VERSION_INFO=([0-9a-f]*)|^VS_VERSION_INFO=([0-9a-f]*)" fixed "${entries}")
set(fixed "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
string(REGEX REPLACE "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" "\\1;\\2;\\3" parts "${VERSION}")
list(LENGTH parts count)
if(NOT count EQUAL 3)
    message(FATAL_ERROR "the expected version ${VERSION} is not major.minor.patch")
endif()
set(dwords "")
foreach(number IN LISTS parts ITEMS 0)
    math(EXPR number "${number}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "000" number "${number}")
    string(REGEX MATCH "(..)(..)$" number "${number}")
    list(APPEND dwords "${CMAKE_MATCH_2}${CMAKE_MATCH_1}")
endforeach()
list(GET dwords 0 major)
list(GET dwords 1 minor)
list(GET dwords 2 patch)
list(GET dwords 3 tweak)
set(version_dwords "${minor}${major}${tweak}${patch}")
string(LENGTH "${fixed}" fixed_length)
if(NOT fixed_length EQUAL 104 OR NOT fixed MATCHES "^bd04effe00000100${version_dwords}${version_dwords}")
    message(FATAL_ERROR "the fixed version information is not version ${VERSION}: ${fixed}")
endif()

file(STRINGS "${LICENSE}" copyright REGEX "^Copyright " LIMIT_COUNT 1)
set(table "VS_VERSION_INFO/StringFileInfo/040904B0")
foreach(expected
        "CompanyName=The Vaskerel developers"
        "FileVersion=${VERSION}"
        "InternalName=${NAME}"
        "LegalCopyright=${copyright}"
        "OriginalFilename=${NAME}.exe"
        "ProductName=Vaskerel"
        "ProductVersion=${VERSION}")
    string(FIND "${entries}" "\n${table}/${expected}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "no string ${expected} in the version resource:\n${entries}")
    endif()
endforeach()
if(NOT entries MATCHES "\n${table}/FileDescription=Vaskerel [^\n]+\n")
    message(FATAL_ERROR "no description of the program in the version resource:\n${entries}")
endif()
if(NOT entries MATCHES "\nVS_VERSION_INFO/VarFileInfo/Translation=0904b004\n")
    message(FATAL_ERROR "the version resource is not US English and UTF-16:\n${entries}")
endif()
