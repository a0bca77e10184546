# The Debian package: cmake --build build --target package writes
# build/tamrel-config-admin_<version>_<arch>.deb from the install rules (packaging/).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamrel-config-admin)
# The package's version is the top entry of its changelog: the program's version, or that
# version with "+N" for a change to the package alone (a renamed file, a new unit), so that
# an installed package is upgraded while the program and its catalog keep their version.
set(TAMREL_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAMREL_CHANGELOG})
file(STRINGS ${TAMREL_CHANGELOG} tamrel_changelog_head LIMIT_COUNT 1)
string(REGEX MATCH "^tamrel-config-admin \\(([^)]+)\\)" tamrel_changelog_match "${tamrel_changelog_head}")
set(TAMREL_PACKAGE_VERSION "${CMAKE_MATCH_1}")
string(REPLACE "." "\\." tamrel_version_pattern "${PROJECT_VERSION}")
if(NOT TAMREL_PACKAGE_VERSION MATCHES "^${tamrel_version_pattern}(\\+[0-9]+)?$")
    message(FATAL_ERROR "packaging/debian/changelog starts with version '${TAMREL_PACKAGE_VERSION}', "
                        "not ${PROJECT_VERSION} or ${PROJECT_VERSION}+N")
endif()
set(CPACK_PACKAGE_VERSION ${TAMREL_PACKAGE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "install and upgrade the Tamrel catalog on Oracle databases")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(TAMREL_PACKAGE_MAINTAINER "Tamrel Configuration Admin developers <maintainers@tamrel.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAMREL_PACKAGE_MAINTAINER}")
# The long description below the summary line; CPack indents it, an empty line parts paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Prepares Oracle servers for the Tamrel tool: connects as an administrator and
installs or upgrades the Tamrel catalog (owner account, monitoring role,
dictionary views and grants, catalog tables, views and PL/SQL units). Keeps a
list of configured databases and upgrades all of them in one unattended run.

This package holds the desktop program, the command line tamrel-config for
scripts, cron and Ansible, a systemd timer for the nightly run, and a built-in
simulated Oracle server to try every path without a database. The Oracle
client is loaded at run time when it is installed; it is not in Debian.")
# Runtime libraries as dpkg-shlibdeps finds them; nothing for the Oracle client.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# adduser makes the nightly run's account where systemd-sysusers is missing (postinst);
# qt6-translations-l10n holds Qt's own Korean texts (the buttons of a message box).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/conffiles
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/prerm
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
