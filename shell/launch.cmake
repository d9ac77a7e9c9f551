# Launching desktop items and filling the control-panel folder: the static library `launch`
# that Marlin.exe links. The icons it uses are drawn at build time (launch/launchart.py) and come
# with the library: a program that links it gets them among its resources.
set(LAUNCH_ART "${CMAKE_CURRENT_BINARY_DIR}/launchart")
add_custom_command(OUTPUT "${LAUNCH_ART}/launch.rc"
    COMMAND python3 "${CMAKE_CURRENT_SOURCE_DIR}/launch/launchart.py" "${LAUNCH_ART}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/launch/launchart.py" "${CMAKE_CURRENT_SOURCE_DIR}/res/raster.py"
            "${CMAKE_CURRENT_SOURCE_DIR}/res/makeart.py"
    COMMENT "Drawing the icons of the control-panel entries")
add_library(launchres OBJECT "${LAUNCH_ART}/launch.rc")

add_library(launch STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/launch/launchtext.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/launch/launchrun.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/launch/launchicon.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/launch/launchcpl.cpp)
# Marlin.exe compiles the launch icons in one resource unit with its other icons (the Button
# Properties and Browse dialogs' own): the resource compiler numbers the images of each unit
# from 1, so icons of two units would share images. The tests take the launch icons alone.
if(TARGET Marlin)
    target_sources(Marlin PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/res/marlinicons.rc)
    target_include_directories(Marlin PRIVATE ${LAUNCH_ART} ${CMAKE_CURRENT_SOURCE_DIR}/res)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/res/marlinicons.rc PROPERTIES
        OBJECT_DEPENDS "${LAUNCH_ART}/launch.rc")
endif()
target_include_directories(launch PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/launch)
target_link_libraries(launch PUBLIC buttonfile wrencommon ceplatform user32 gdi32 shell32 winmm)

# launch_stage_test(target): the target's file into "\Windows\" of the test devices only.
function(launch_stage_test target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/stage-test/drive_c/windows"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${target}>"
                "${CMAKE_BINARY_DIR}/stage-test/drive_c/windows/")
endfunction()

# A program for the tests that records how it was started, staged as "\Windows\launchprobe.exe".
wren_program(launchprobe ${CMAKE_CURRENT_SOURCE_DIR}/tests/launchprobe.cpp)
target_link_libraries(launchprobe PRIVATE shell32)
launch_stage_test(launchprobe)

# A library whose only icon is a red 16 x 16 image.
set(LAUNCH_TEST_ART "${CMAKE_CURRENT_BINARY_DIR}/launchtestart")
add_custom_command(OUTPUT "${LAUNCH_TEST_ART}/launchsmall.rc"
    COMMAND python3 "${CMAKE_CURRENT_SOURCE_DIR}/tests/launchicons.py" "${LAUNCH_TEST_ART}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/launchicons.py")
add_library(launchsmall SHARED ${CMAKE_CURRENT_SOURCE_DIR}/tests/launchsmall.cpp
    "${LAUNCH_TEST_ART}/launchsmall.rc")
set_target_properties(launchsmall PROPERTIES PREFIX "")
launch_stage_test(launchsmall)

# The device pieces the tests start, when they are part of the build.
set(LAUNCH_TEST_DEPENDS launchprobe launchsmall)
foreach(t wrennls CtlPnl cplprobe)
    if(TARGET ${t})
        list(APPEND LAUNCH_TEST_DEPENDS ${t})
    endif()
endforeach()

wren_test(launch_test
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/launch_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/launch_text_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/launch_run_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/launch_cpl_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/launch_icon_test.cpp
    $<TARGET_OBJECTS:launchres>
    LIBS launch
    DEPENDS ${LAUNCH_TEST_DEPENDS})
target_include_directories(launch_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
    ${CMAKE_SOURCE_DIR}/platform/ctlpnl/tests)

# Launching from the running desktop (when Marlin.exe is part of the build).
if(TARGET Marlin)
    wren_test(launch_desk_test
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/launch_desk_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/launch_fixture.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/desk_fixture.cpp
        $<TARGET_OBJECTS:launchres>
        LIBS launch
        DEPENDS Marlin ${LAUNCH_TEST_DEPENDS})
    target_include_directories(launch_desk_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
        ${CMAKE_SOURCE_DIR}/platform/ctlpnl/tests ${CMAKE_SOURCE_DIR}/platform/cezip)
endif()
