# Run by CPack after it made the Debian package (CPACK_POST_BUILD_SCRIPTS). CPack adds maintainer
# scripts that call ldconfig whenever a shared object lies below /usr/lib, as the VST 2 plugin in
# /usr/lib/vst does; but no program links a plugin, so there is no library cache to update and
# lintian rightly warns. The package is unpacked, those scripts are dropped, and it is packed again.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()

    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" RESULT_VARIABLE status)

    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot unpack ${deb}")
    endif()

    foreach(script IN ITEMS postinst postrm)
        set(path "${tree}/DEBIAN/${script}")

        if(EXISTS "${path}")
            # Only CPack's own script, which does nothing but call ldconfig.
            file(STRINGS "${path}" commands REGEX "^[^#]")
            list(FILTER commands EXCLUDE REGEX "^[ \t]*(set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|ldconfig|fi)[ \t]*$")

            if(NOT commands)
                file(REMOVE "${path}")
            endif()
        endif()
    endforeach()

    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${tree}" "${deb}" OUTPUT_QUIET RESULT_VARIABLE status)
    file(REMOVE_RECURSE "${tree}")

    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot pack ${deb} again")
    endif()
endforeach()
