# nocta_add_library(<name> [OBJECT] DEPENDS <libraries> SOURCES <files>)
function(nocta_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "OBJECT" "" "DEPENDS;SOURCES")
    if(arg_OBJECT)
        add_library(${name} OBJECT EXCLUDE_FROM_ALL ${arg_SOURCES})
    else()
        add_library(${name} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE warnings)
endfunction()

# nocta_add_tool(<name> DEPENDS <libraries> SOURCES <files>)
#
# A program that the build itself runs: `COMMAND <name> ...`. A cross build runs it under Wine.
function(nocta_add_tool name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;SOURCES")
    add_executable(${name} EXCLUDE_FROM_ALL ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_DEPENDS} $<IF:$<BOOL:${WIN32}>,core_windows,stand_ins> warnings)
endfunction()

# nocta_add_resources(<target> <files>)
#
# Makes <target> build files that a custom command of the same folder writes into NOCTA_RESOURCE_DIR. Each becomes
# the module's resource named after the file without its extension. The stand-in platform reads them from the folder.
set(NOCTA_RESOURCE_DIR ${PROJECT_BINARY_DIR}/built-in)
file(MAKE_DIRECTORY ${NOCTA_RESOURCE_DIR})

function(nocta_add_resources target)
    add_custom_target(${target} DEPENDS ${ARGN})
    set_property(GLOBAL APPEND PROPERTY NOCTA_RESOURCE_TARGETS ${target})
    set_property(GLOBAL APPEND PROPERTY NOCTA_RESOURCE_FILES ${ARGN})
endfunction()

# nocta_embed_version(<target>): gives a Windows program or module the product's version block.
function(nocta_embed_version target)
    string(REGEX REPLACE "^([0-9]+)\\.([0-9])([0-9]).*" "\\1,\\2,\\3,0" NOCTA_VERSION_NUMBERS ${NOCTA_VERSION})
    configure_file(${PROJECT_SOURCE_DIR}/resources/Version.rc.in ${PROJECT_BINARY_DIR}/Version.rc)
    target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/Version.rc)
endfunction()

# nocta_embed_resources(<target>): builds every resource into a Windows program or module.
function(nocta_embed_resources target)
    get_property(files GLOBAL PROPERTY NOCTA_RESOURCE_FILES)
    get_property(makers GLOBAL PROPERTY NOCTA_RESOURCE_TARGETS)
    set(script "")
    foreach(file IN LISTS files)
        cmake_path(GET file STEM LAST_ONLY name)
        string(TOUPPER ${name} name)
        string(APPEND script "${name} RCDATA \"${file}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/Resources.rc CONTENT "${script}")
    set_source_files_properties(${PROJECT_BINARY_DIR}/Resources.rc PROPERTIES OBJECT_DEPENDS "${files}")
    target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/Resources.rc)
    add_dependencies(${target} ${makers})
endfunction()

# nocta_add_tests(<suite> [WINDOWS] [THREADED] DEPENDS <libraries> RESOURCES <targets> SOURCES <files>)
#
# Builds the program <suite>_tests and labels its tests <suite>. A suite runs on the stand-in platform in every build.
#   WINDOWS   runs on the real platform instead, one test at a time: they share a registry and a screen.
#   THREADED  also runs under ThreadSanitizer.
function(nocta_add_tests suite)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOWS;THREADED" "" "DEPENDS;RESOURCES;SOURCES")
    if((arg_WINDOWS AND NOT WIN32) OR (NOCTA_SANITIZERS STREQUAL "thread" AND NOT arg_THREADED))
        return()
    endif()

    set(program ${suite}_tests)
    add_executable(${program} ${arg_SOURCES})
    target_link_libraries(${program} PRIVATE ${arg_DEPENDS} test_support gtest warnings)
    if(arg_RESOURCES)
        add_dependencies(${program} ${arg_RESOURCES})
    endif()

    set(properties LABELS ${suite} TIMEOUT 180)
    if(arg_WINDOWS)
        target_link_libraries(${program} PRIVATE core_windows gtest_main)
        list(APPEND properties RESOURCE_LOCK desktop)
    else()
        target_link_libraries(${program} PRIVATE stand_ins stand_in_main)
    endif()
    gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
