# The Debian package, made by CPack's DEB generator from the install rules below (scripts/package.sh
# builds, packages and checks it): the plugins in the folders hosts scan, the Standalone and
# grolt-render in /usr/bin, the factory banks where the plugins find them (/usr/share/Pelmor/Grolt),
# the factory bank as VST3 presets, a desktop entry with its icons, manual pages and the licences.
# Relative destinations are taken below the packaging prefix, /usr.

set(grolt_package_files "${CMAKE_BINARY_DIR}/package-files")
set(grolt_doc_dir "share/doc/grolt")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package's version is the project's; its changelog must say so.
file(STRINGS "${CMAKE_SOURCE_DIR}/packaging/changelog" grolt_changelog_head LIMIT_COUNT 1)

if(NOT grolt_changelog_head MATCHES "^grolt \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog starts with '${grolt_changelog_head}', not version ${PROJECT_VERSION}")
endif()

#==================================================================================================
# Files made at build time: the icons (drawn by grolt-icon from the editor's artwork), the manual
# pages and the changelog, compressed as Debian wants them (gzip -9n: no name, no time stamp).
set(grolt_icon_sizes 16 32 48 64 128 256)
set(grolt_icon_outputs "${grolt_package_files}/icons/scalable/grolt.svg")
set(grolt_icon_commands
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${grolt_package_files}/icons/scalable"
    COMMAND grolt-icon --force "${grolt_package_files}/icons/scalable/grolt.svg")

foreach(size IN LISTS grolt_icon_sizes)
    set(folder "${grolt_package_files}/icons/${size}x${size}")
    list(APPEND grolt_icon_outputs "${folder}/grolt.png")
    list(APPEND grolt_icon_commands
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND grolt-icon --force --size ${size} "${folder}/grolt.png")
endforeach()

add_custom_command(OUTPUT ${grolt_icon_outputs}
    ${grolt_icon_commands}
    DEPENDS grolt-icon
    COMMENT "Drawing the application's icons"
    VERBATIM)

configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog" "${grolt_package_files}/changelog" COPYONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/Grolt.1" "${grolt_package_files}/man/Grolt.1" @ONLY)
set(grolt_compressed "${grolt_package_files}/changelog.gz" "${grolt_package_files}/man/Grolt.1.gz")

add_custom_command(OUTPUT ${grolt_compressed}
    COMMAND gzip -9nkf "${grolt_package_files}/changelog" "${grolt_package_files}/man/Grolt.1"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog" "${CMAKE_SOURCE_DIR}/packaging/Grolt.1"
    COMMENT "Compressing the changelog and the application's manual page"
    VERBATIM)

# grolt-render's manual page is its --help and --version output, through help2man.
find_program(GROLT_HELP2MAN help2man)

if(GROLT_HELP2MAN)
    set(grolt_render_man "${grolt_package_files}/man/grolt-render.1")
    add_custom_command(OUTPUT "${grolt_render_man}.gz"
        COMMAND "${GROLT_HELP2MAN}" --no-info --section 1
            --name "run audio files through the Grolt distortion and lo-fi effect"
            --include "${CMAKE_SOURCE_DIR}/packaging/grolt-render.h2m"
            --output "${grolt_render_man}" "$<TARGET_FILE:grolt-render>"
        COMMAND gzip -9nf "${grolt_render_man}"
        DEPENDS grolt-render "${CMAKE_SOURCE_DIR}/packaging/grolt-render.h2m"
        COMMENT "Writing grolt-render's manual page"
        VERBATIM)
    list(APPEND grolt_compressed "${grolt_render_man}.gz")
else()
    message(STATUS "help2man not found: no manual page for grolt-render (scripts/package.sh installs it)")
endif()

# Made for the package only (scripts/package.sh builds this target), not in every build folder.
add_custom_target(Grolt_PackageFiles DEPENDS ${grolt_icon_outputs} ${grolt_compressed})

#==================================================================================================
# Install rules. Targets are installed as targets, so that CPack strips them.

# VST3: the bundle is the one binary in its architecture's folder.
install(TARGETS Grolt_VST3 LIBRARY DESTINATION "lib/vst3/Grolt.vst3/Contents/${JUCE_TARGET_ARCHITECTURE}-linux")

# LV2: the binary and the Turtle files JUCE's step and grolt-host-presets wrote beside it.
install(TARGETS Grolt_LV2 LIBRARY DESTINATION lib/lv2/Grolt.lv2)
install(DIRECTORY "$<TARGET_FILE_DIR:Grolt_LV2>/" DESTINATION lib/lv2/Grolt.lv2 FILES_MATCHING PATTERN "*.ttl")

install(TARGETS Grolt_VST LIBRARY DESTINATION lib/vst)
install(TARGETS Grolt_Standalone grolt-render RUNTIME DESTINATION bin)

# The factory banks, and the designers' folder the plugins would otherwise create there.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/presets/factory/" DESTINATION "${GROLT_PACKAGE_DATA_DIR}/presets")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/presets/midi/" DESTINATION "${GROLT_PACKAGE_DATA_DIR}/midi")
install(DIRECTORY DESTINATION "${GROLT_PACKAGE_DATA_DIR}/DesignersPresets")
install(DIRECTORY "${GROLT_VST3_PRESETS_DIR}/" DESTINATION share/vst3/presets/Pelmor/Grolt)

install(FILES "${CMAKE_SOURCE_DIR}/packaging/grolt.desktop" DESTINATION share/applications)
install(FILES "${grolt_package_files}/icons/scalable/grolt.svg" DESTINATION share/icons/hicolor/scalable/apps)

foreach(size IN LISTS grolt_icon_sizes)
    install(FILES "${grolt_package_files}/icons/${size}x${size}/grolt.png"
            DESTINATION "share/icons/hicolor/${size}x${size}/apps")
endforeach()

install(FILES "${grolt_package_files}/man/Grolt.1.gz" DESTINATION share/man/man1)

if(GROLT_HELP2MAN)
    install(FILES "${grolt_render_man}.gz" DESTINATION share/man/man1)
endif()

install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${grolt_package_files}/changelog.gz"
              "${CMAKE_SOURCE_DIR}/assets/fonts/DejaVu-LICENSE.txt"
        DESTINATION "${grolt_doc_dir}")

#==================================================================================================
# The package. Its dependencies are computed from the binaries by dpkg-shlibdeps.
set(GROLT_PACKAGE_MAINTAINER "Pelmor <plugins@pelmor.audio>" CACHE STRING "The package's maintainer, name and address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grolt)
set(CPACK_PACKAGE_VENDOR Pelmor)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${GROLT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${GROLT_PACKAGE_PREFIX}")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "distortion and lo-fi audio effect (VST3, LV2, VST 2, standalone)")
set(CPACK_PACKAGE_DESCRIPTION
    "Grolt drives stereo audio into a saturation curve, reduces its bit depth and
its sample rate, runs it through a resonant low-pass or high-pass filter and
mixes it with the dry signal. An LFO, free or locked to the host's tempo, moves
drive, crush, downsampling, cutoff and resonance.

This package holds the VST3, LV2 and VST 2 plugins, the standalone application
for JACK and ALSA, grolt-render (which runs audio files through the effect from
the command line) and the factory presets, which hosts also list in their own
preset menus.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://plugins.pelmor.audio")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# JUCE opens the X11 libraries (for every editor) and JACK's (for the Standalone, beside ALSA)
# with dlopen at run time, where dpkg-shlibdeps cannot see them: the editors need X11 and its
# extension library, use the others when they are there, and JACK is one audio system of two.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, libxinerama1, libxrandr2, libxrender1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libjack-jackd2-0 | libjack-0.125")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/GroltDebWithoutLdconfig.cmake")

include(CPack)
