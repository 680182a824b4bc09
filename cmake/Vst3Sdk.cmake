# vst3_sdk: the VST 3 SDK, compiled where it lies, and the PreSonus extension headers (<pslextensions/...>).

# Sets the cache variable <variable>, unless the user has, to the folder called <name> in Debian's package.
function(nocta_find_sdk_folder variable name)
    if(NOT ${variable})
        execute_process(COMMAND dpkg -L juce-modules-source-data OUTPUT_VARIABLE files ERROR_QUIET)
        if(NOT files MATCHES "([^\n]*/${name})\n")
            message(FATAL_ERROR "No folder ${name}: install the packages of packages.txt, or set ${variable}.")
        endif()
        set(${variable} ${CMAKE_MATCH_1} CACHE PATH "The folder ${name}" FORCE)
    endif()
endfunction()

nocta_find_sdk_folder(VST3_SDK_DIR VST3_SDK)
nocta_find_sdk_folder(PRESONUS_EXTENSIONS_DIR pslextensions)

# A link, so that the folder's neighbours stay off the include path.
set(sdk_links ${PROJECT_BINARY_DIR}/vst3-include)
file(MAKE_DIRECTORY ${sdk_links})
file(CREATE_LINK ${PRESONUS_EXTENSIONS_DIR} ${sdk_links}/pslextensions SYMBOLIC)

set(sdk_sources
    base/source/baseiids.cpp
    base/source/fbuffer.cpp
    base/source/fdebug.cpp
    base/source/fobject.cpp
    base/source/fstreamer.cpp
    base/source/fstring.cpp
    base/source/updatehandler.cpp
    base/thread/source/flock.cpp
    pluginterfaces/base/conststringtable.cpp
    pluginterfaces/base/coreiids.cpp
    pluginterfaces/base/funknown.cpp
    pluginterfaces/base/ustring.cpp
    public.sdk/source/common/memorystream.cpp
    public.sdk/source/common/pluginview.cpp
    public.sdk/source/vst/hosting/hostclasses.cpp
    public.sdk/source/vst/hosting/pluginterfacesupport.cpp
    public.sdk/source/vst/vstbus.cpp
    public.sdk/source/vst/vstcomponent.cpp
    public.sdk/source/vst/vstcomponentbase.cpp
    public.sdk/source/vst/vsteditcontroller.cpp
    public.sdk/source/vst/vstinitiids.cpp
    public.sdk/source/vst/vstparameters.cpp)
list(TRANSFORM sdk_sources PREPEND ${VST3_SDK_DIR}/)

add_library(vst3_sdk STATIC EXCLUDE_FROM_ALL ${sdk_sources} ${PROJECT_SOURCE_DIR}/hosts/vst3/InterfaceIds.cpp)
target_include_directories(vst3_sdk SYSTEM PUBLIC ${VST3_SDK_DIR} ${sdk_links})
target_compile_definitions(vst3_sdk PUBLIC RELEASE=1)
target_compile_options(vst3_sdk PRIVATE -w)
target_link_libraries(vst3_sdk PUBLIC Threads::Threads)
if(WIN32)
    # The SDK counts on the whole of <windows.h>.
    target_compile_options(vst3_sdk PRIVATE -UWIN32_LEAN_AND_MEAN)
    target_link_libraries(vst3_sdk PUBLIC ole32)
endif()
