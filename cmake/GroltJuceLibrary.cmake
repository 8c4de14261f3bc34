# JUCE's modules, compiled once per build folder into one static library that the plugin formats,
# grolt-render, the tests and the benchmarks all link. The module settings below are exported to
# every consumer so that each translation unit sees the same configuration.

add_library(grolt_juce STATIC)

target_link_libraries(grolt_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# What only Linux has: the system's FLAC and Ogg Vorbis (Debian has no MinGW build of them),
# HTTP through libcurl (Windows: WinINet), ALSA, JACK and LV2 hosts.
if(WIN32)
    set(grolt_linux 0)
else()
    set(grolt_linux 1)
endif()

target_compile_definitions(grolt_juce
    PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=${grolt_linux}
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_USE_FLAC=${grolt_linux}
        JUCE_USE_OGGVORBIS=${grolt_linux}
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_ALSA=${grolt_linux}
        JUCE_JACK=${grolt_linux}
        JUCE_JACK_CLIENT_NAME="Grolt"
        # Tests host the built VST3 and (on Linux) LV2 binaries through JUCE's own hosting classes.
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=${grolt_linux}
        JUCE_PLUGINHOST_VST=0
        JUCE_PLUGINHOST_LADSPA=0
        # Test builds log JUCE's assertions, which the editor tests turn into failures.
        $<$<BOOL:${GROLT_LOG_JUCE_ASSERTIONS}>:JUCE_LOG_ASSERTIONS=1>
        # Windows' audio: WASAPI and DirectSound (ASIO needs its vendor's SDK).
        $<$<BOOL:${WIN32}>:JUCE_WASAPI=1>
        $<$<BOOL:${WIN32}>:JUCE_DIRECTSOUND=1>
        $<$<BOOL:${WIN32}>:JUCE_ASIO=0>
    INTERFACE
        $<TARGET_PROPERTY:grolt_juce,COMPILE_DEFINITIONS>)

target_include_directories(grolt_juce
    INTERFACE
        $<TARGET_PROPERTY:grolt_juce,INCLUDE_DIRECTORIES>)

# JUCE's own code is compiled as it comes, without our strict warnings: what it says about itself
# (deprecated VST 2 names, GCC 12's false dangling-pointer alarms) is nothing a user can act on.
# Its plugin wrappers are compiled into each format's target (the top-level CMakeLists.txt).
target_compile_options(grolt_juce PRIVATE -w)

# Our own code, which gets JUCE's recommended warnings through this library, may be held to them:
# the clang build of the sanitizer stage turns them into errors, so no new warning slips in.
if(GROLT_WERROR)
    target_compile_options(grolt_juce INTERFACE -Werror)
endif()

# JUCE shifts negative samples left to scale them (its FLAC reader does for every negative sample):
# defined since C++20 and what every compiler does, but UBSan's shift-base check, fatal in the
# sanitizer builds, would stop any test that decodes such a file. Our own code keeps the check.
if("undefined" IN_LIST GROLT_SANITIZERS OR GROLT_FUZZ)
    target_compile_options(grolt_juce PRIVATE -fno-sanitize=shift-base)
endif()

set_target_properties(grolt_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# Debian builds JUCE without its bundled codecs and image libraries: link the system ones. For
# Windows, libpng and libjpeg are the static builds of scripts/build-windows.sh (GROLT_WINDOWS_DEPS),
# zlib is Debian's MinGW build, and the rest are Windows' own libraries.
if(WIN32)
    if(NOT IS_DIRECTORY "${GROLT_WINDOWS_DEPS}/include")
        message(FATAL_ERROR "GROLT_WINDOWS_DEPS must name the folder of the Windows builds of libpng and "
            "libjpeg (scripts/build-windows.sh makes it)")
    endif()
    find_library(GROLT_WINDOWS_PNG NAMES png16 png PATHS "${GROLT_WINDOWS_DEPS}/lib" NO_DEFAULT_PATH REQUIRED)
    find_library(GROLT_WINDOWS_JPEG NAMES jpeg PATHS "${GROLT_WINDOWS_DEPS}/lib" NO_DEFAULT_PATH REQUIRED)
    find_library(GROLT_WINDOWS_ZLIB NAMES libz.a z REQUIRED)
    target_include_directories(grolt_juce SYSTEM PUBLIC "${GROLT_WINDOWS_DEPS}/include")
    target_link_libraries(grolt_juce PUBLIC
        "${GROLT_WINDOWS_PNG}" "${GROLT_WINDOWS_JPEG}" "${GROLT_WINDOWS_ZLIB}"
        ws2_32 wininet version shlwapi winmm imm32 comdlg32 ole32 oleaut32 uuid rpcrt4 shell32 gdi32
        user32 advapi32 comctl32 crypt32 iphlpapi netapi32 dbghelp)
else()
    pkg_check_modules(GROLT_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
        flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib libcurl
        alsa jack freetype2 fontconfig x11 xext xrandr xinerama xcursor)
    target_link_libraries(grolt_juce PUBLIC PkgConfig::GROLT_SYSTEM_LIBS ${CMAKE_DL_LIBS} pthread)
endif()
