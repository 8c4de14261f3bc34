# The typefaces the framework's look and feel draws all text with, embedded in the binary so that
# every host shows the same text whatever fonts its machine has: DejaVu Sans plain and bold (Debian
# fonts-dejavu-core) and oblique (fonts-dejavu-extra). Licence: assets/fonts/DejaVu-LICENSE.txt.
# Provides the static library mirvak_fonts, header <MirvakFonts.h>, namespace MirvakFonts.

set(MIRVAK_FONTS_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of the DejaVu Sans files to embed")

function(mirvak_require_font file package)
    if(NOT EXISTS "${MIRVAK_FONTS_DIR}/${file}")
        message(FATAL_ERROR
            "The font ${MIRVAK_FONTS_DIR}/${file} is missing: install the Debian package ${package} "
            "(apt-get install ${package}), or point MIRVAK_FONTS_DIR to a folder that holds it.")
    endif()
endfunction()

mirvak_require_font(DejaVuSans.ttf fonts-dejavu-core)
mirvak_require_font(DejaVuSans-Bold.ttf fonts-dejavu-core)
mirvak_require_font(DejaVuSans-Oblique.ttf fonts-dejavu-extra)

juce_add_binary_data(mirvak_fonts
    HEADER_NAME MirvakFonts.h
    NAMESPACE MirvakFonts
    SOURCES
        "${MIRVAK_FONTS_DIR}/DejaVuSans.ttf"
        "${MIRVAK_FONTS_DIR}/DejaVuSans-Bold.ttf"
        "${MIRVAK_FONTS_DIR}/DejaVuSans-Oblique.ttf")

# Linked into the framework's library (mirvak), which goes into the plugins' shared objects.
set_target_properties(mirvak_fonts PROPERTIES POSITION_INDEPENDENT_CODE ON)
