# The library's task, dialog, font, bitmap and capture helpers, tested on a device against
# small helper programs (staged into "\Tests").
set(WIN_TEST_STAGE "${CMAKE_BINARY_DIR}/stage-test/drive_c/Tests")
function(win_test_program name)
    wren_program(${name} ${ARGN})
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${WIN_TEST_STAGE}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${name}>" "${WIN_TEST_STAGE}/")
endfunction()

win_test_program(taskwindow ${CMAKE_CURRENT_LIST_DIR}/taskwindow.cpp)
target_link_libraries(taskwindow PRIVATE shell32)

wren_test(win_task_test ${CMAKE_CURRENT_LIST_DIR}/win_task_test.cpp ${CMAKE_CURRENT_LIST_DIR}/winfixture.cpp
    LIBS wrencommon DEPENDS wrennls taskwindow)
wren_test(win_dialog_test ${CMAKE_CURRENT_LIST_DIR}/win_dialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/winfixture.cpp
    LIBS wrencommon comctl32 DEPENDS wrennls aygshell PegHelp taskbar)
wren_test(win_bitmap_test ${CMAKE_CURRENT_LIST_DIR}/win_bitmap_test.cpp ${CMAKE_CURRENT_LIST_DIR}/winfixture.cpp
    LIBS wrencommon DEPENDS wrennls)
# The capture file writer is also built into its test, for the forms of 8-bit screens.
wren_test(win_capture_test ${CMAKE_CURRENT_LIST_DIR}/win_capture_test.cpp ${CMAKE_CURRENT_LIST_DIR}/winfixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../capturefile.cpp ${CMAKE_CURRENT_LIST_DIR}/../bmiformat.cpp
    LIBS wrencommon DEPENDS wrennls)
target_include_directories(win_capture_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
wren_test(win_messagefit_test ${CMAKE_CURRENT_LIST_DIR}/win_messagefit_test.cpp ${CMAKE_CURRENT_LIST_DIR}/winfixture.cpp LIBS wrencommon DEPENDS wrennls)
