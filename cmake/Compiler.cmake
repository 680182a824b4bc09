set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

# Our own code is held to these; other people's is not.
add_library(warnings INTERFACE)

if(MSVC)
    add_compile_options(/utf-8 /fp:precise)
    target_compile_options(warnings INTERFACE /W3 /WX)
else()
    # NaN checks and exact curve points rely on unfused IEEE arithmetic.
    add_compile_options(-ffp-contract=off -fno-math-errno)
    target_compile_options(warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
    # GCC 12 sees an overlap in every optimised "text" + std::string (its bug 105329).
    target_compile_options(warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endif()

if(WIN32)
    enable_language(RC)
    add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()
if(MINGW)
    add_link_options(-static)
    # Windows aligns the stack to 16 bytes only, and GCC would spill AVX registers there with aligned moves.
    add_compile_options(-Wa,-muse-unaligned-vector-move)
endif()

set(NOCTA_SANITIZERS "" CACHE STRING "What to pass to -fsanitize=")
if(NOCTA_SANITIZERS)
    add_compile_options(-fsanitize=${NOCTA_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${NOCTA_SANITIZERS})
    # Every test is a process of its own, and would begin by relocating half a million of the sanitizers' pointers.
    string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
    add_compile_definitions(NOCTA_SANITIZED _GLIBCXX_ASSERTIONS)
endif()
