# The desktop program Marlin.exe, its icons and bitmaps (drawn at build time by
# res/makeart.py) and its archive "Marlin.zip" with the tips and the fallback wallpaper.
set(DESK_ART "${CMAKE_CURRENT_BINARY_DIR}/deskart")
set(DESK_ART_OUTPUTS "${DESK_ART}/desk.rc" "${DESK_ART}/Marlin.bmp" "${DESK_ART}/Proverbs.txt")
add_custom_command(OUTPUT ${DESK_ART_OUTPUTS}
    COMMAND python3 "${CMAKE_CURRENT_SOURCE_DIR}/res/makeart.py" "${DESK_ART}"
            "${CMAKE_CURRENT_SOURCE_DIR}/res/proverbs.txt"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/res/makeart.py" "${CMAKE_CURRENT_SOURCE_DIR}/res/raster.py"
            "${CMAKE_CURRENT_SOURCE_DIR}/res/proverbs.txt"
    COMMENT "Drawing the desktop's icons and bitmaps")

set(DESK_ZIP "${WREN_STAGE}/${WREN_INSTALL_DIR}/Marlin.zip")
add_custom_command(OUTPUT "${DESK_ZIP}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${WREN_STAGE}/${WREN_INSTALL_DIR}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${DESK_ZIP}"
    COMMAND zip -j -X -q "${DESK_ZIP}" "${DESK_ART}/Proverbs.txt" "${DESK_ART}/Marlin.bmp"
    DEPENDS "${DESK_ART}/Proverbs.txt" "${DESK_ART}/Marlin.bmp"
    COMMENT "Packing Marlin.zip")
add_custom_target(marlinzip DEPENDS "${DESK_ZIP}")

# The desktop by its parts: the main window, the desktop list, the Button Properties dialog
# and the Start-Menu import, each in a folder of its own.
set(DESK_PARTS window list props import)
set(DESK_SOURCES)
set(DESK_INCLUDES)
foreach(part ${DESK_PARTS})
    file(GLOB part_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${part}/*.cpp)
    list(APPEND DESK_SOURCES ${part_sources})
    list(APPEND DESK_INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${part})
endforeach()
# Association commands are split by Explorer's reader, the one of the suite.
list(APPEND DESK_SOURCES ${CMAKE_SOURCE_DIR}/explorer/model/assoctext.cpp)
list(APPEND DESK_INCLUDES ${CMAKE_SOURCE_DIR}/explorer/model)
wren_program(Marlin ${DESK_SOURCES} "${DESK_ART}/desk.rc"
    ${CMAKE_CURRENT_SOURCE_DIR}/desktop/window/deskdialogs.rc
    ${CMAKE_CURRENT_SOURCE_DIR}/desktop/import/importdlg.rc
    ${BUTTONFILE_RC})
target_include_directories(Marlin PRIVATE ${DESK_INCLUDES}
    ${CMAKE_SOURCE_DIR}/platform/wrenctrl ${CMAKE_SOURCE_DIR}/platform/aygshell)
target_link_libraries(Marlin PRIVATE launch buttonfile wrencommon shloaddib comctl32 gdi32
    user32 shell32 shlwapi ole32)
add_dependencies(Marlin marlinzip)
foreach(dll wrennls wrenctrl cezip aygshell)
    if(TARGET ${dll})
        add_dependencies(Marlin ${dll})
    endif()
endforeach()
wren_stage(Marlin "${WREN_INSTALL_DIR}")

file(GLOB DESK_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/desk*.cpp)
if(DESK_TESTS)
    wren_test(desk_test ${DESK_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/desktop/list/icofile.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/desktop/window/tipfile.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/desktop/list/listimage.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/desktop/import/deskwalk.cpp DEPENDS Marlin launchprobe)
    # The translation tests run the registry editor on the desktop's translation too.
    if("hivewright" IN_LIST WREN_DIRS)
        add_dependencies(desk_test Hivewright)
    endif()
    target_include_directories(desk_test PRIVATE ${DESK_INCLUDES}
        ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/common/tests
        ${CMAKE_SOURCE_DIR}/platform/wrenctrl)
    target_link_libraries(desk_test PRIVATE buttonfile comctl32)
endif()
