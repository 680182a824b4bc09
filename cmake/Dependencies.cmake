# Everything here comes from the Debian packages in packages.txt.

find_package(Threads REQUIRED)

set(ZLIB_USE_STATIC_LIBS ${WIN32})
find_package(ZLIB REQUIRED)
add_library(zlib INTERFACE)
target_link_libraries(zlib INTERFACE ZLIB::ZLIB)

# Built from source, so that it gets each build's compiler and sanitizers.
set(GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "")
set(BUILD_GMOCK OFF CACHE BOOL "")
add_subdirectory(${GOOGLETEST_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

include(${CMAKE_CURRENT_LIST_DIR}/Vst3Sdk.cmake)
