# Read by CTest: one test per function of ${exe}, each in its own fresh home directory
# (created by the setup fixture), on the offscreen platform, against the sandbox.
# The system locale file points nowhere unless a test sets its own: English by default.
if(NOT EXISTS "${list_file}")
    add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
    return()
endif()
file(STRINGS "${list_file}" functions)
# The tests never reach a developer's own keyring (no session bus), except the keyring
# wizard's, which runs against a Secret Service of its own.
set(launcher)
set(bus "DBUS_SESSION_BUS_ADDRESS=;")
if(name STREQUAL "test_gui_keyringwizard")
    set(launcher "${keyring_runner}")
    set(bus "")
endif()
set(cases)
foreach(function ${functions})
    set(test ${name}.${function})
    add_test(${test} ${launcher} "${exe}" ${function})
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAMREL_DRIVER=sandbox;${bus}TAMREL_HOME=${homes}/${function};LANG=C.UTF-8;TAMREL_SYSTEM_LOCALE_FILE=${homes}/no-system-locale"
        FIXTURES_REQUIRED ${name}_homes
        LABELS gui
        TIMEOUT 120)
    list(APPEND cases ${function})
endforeach()
string(REPLACE ";" "," case_list "${cases}")
add_test(${name}.homes "${cmake}" -DROOT=${homes} -DCASES=${case_list} -DCONFIG=${config} -P ${make_homes})
set_tests_properties(${name}.homes PROPERTIES FIXTURES_SETUP ${name}_homes LABELS gui)
