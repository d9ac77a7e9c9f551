# Helpers for the suite's targets: programs, libraries, their place on the device, and tests.

# wren_stage(target subdir): copy the target's file to that folder of the device's C: drive.
function(wren_stage target subdir)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${WREN_STAGE}/${subdir}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${target}>" "${WREN_STAGE}/${subdir}/")
endfunction()

# wren_stage_file(file subdir): copy a data file onto the device.
function(wren_stage_file file subdir)
    get_filename_component(name "${file}" NAME)
    file(MAKE_DIRECTORY "${WREN_STAGE}/${subdir}")
    configure_file("${file}" "${WREN_STAGE}/${subdir}/${name}" COPYONLY)
endfunction()

# wren_program(name [WINDOWS|CONSOLE] sources...): a Unicode program of the suite.
function(wren_program name)
    cmake_parse_arguments(P "CONSOLE" "" "" ${ARGN})
    if(P_CONSOLE)
        add_executable(${name} ${P_UNPARSED_ARGUMENTS})
    else()
        add_executable(${name} WIN32 ${P_UNPARSED_ARGUMENTS})
    endif()
    target_link_options(${name} PRIVATE -municode)
    target_link_libraries(${name} PRIVATE ceplatform cesyscolorwatch)
endfunction()

# wren_dll(name deffile sources...): a DLL whose exports are stdcall under plain names.
function(wren_dll name def)
    add_library(${name} SHARED ${ARGN} ${def})
    set_target_properties(${name} PROPERTIES PREFIX "" )
    target_link_options(${name} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
    target_link_libraries(${name} PRIVATE ceplatform)
endfunction()

# wren_test(name sources... [LIBS libs...] [DEPENDS targets...] [ENVIRONMENT VAR=value...]): a
# GoogleTest program run in a fresh device for every test case (WREN_STORAGE_CARD=1 in the
# environment gives that device a storage card).
function(wren_test name)
    cmake_parse_arguments(T "" "" "LIBS;DEPENDS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_link_options(${name} PRIVATE -municode)
    target_compile_options(${name} PRIVATE -fexceptions)
    target_link_libraries(${name} PRIVATE wrentest gtest ${T_LIBS})
    if(T_DEPENDS)
        add_dependencies(${name} ${T_DEPENDS})
    endif()
    set(props TIMEOUT 180)
    if(T_ENVIRONMENT)
        list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        PROPERTIES ${props})
endfunction()

# wren_device_files(test paths...): host files and folders the test program reads, copied into
# "C:\Host" of each of its devices under their host paths (see device/in-device), since a
# device reaches no host folder.
function(wren_device_files target)
    string(REPLACE ";" "\n" lines "${ARGN}")
    file(GENERATE OUTPUT "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.devicefiles"
        CONTENT "${lines}\n")
endfunction()
