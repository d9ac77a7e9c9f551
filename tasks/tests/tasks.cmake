# The task programs' tests: the task predicate and the gauge values on their own, and both
# programs in devices with stand-in tasks (wrennls' taskwindow.exe, and iconwindow.exe, the
# same window with a plain magenta icon), staged into "\Tests".
set(TASKS_TEST_STAGE "${CMAKE_BINARY_DIR}/stage-test/drive_c/Tests")
configure_file(${CMAKE_CURRENT_LIST_DIR}/iconwindow.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/iconwindow.rc @ONLY)
wren_program(iconwindow ${CMAKE_SOURCE_DIR}/wrennls/tests/taskwindow.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/iconwindow.rc)
add_dependencies(iconwindow tasks_art)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/iconwindow.rc PROPERTIES
    OBJECT_DEPENDS "${TASKS_ART}/solid.ico")
target_link_libraries(iconwindow PRIVATE shell32)
add_custom_command(TARGET iconwindow POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${TASKS_TEST_STAGE}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:iconwindow>" "${TASKS_TEST_STAGE}/")

wren_test(task_rule_test ${CMAKE_CURRENT_LIST_DIR}/task_rule_test.cpp
    ${CMAKE_SOURCE_DIR}/wrennls/taskrule.cpp ${CMAKE_CURRENT_SOURCE_DIR}/box/boxgauge.cpp)
target_include_directories(task_rule_test PRIVATE ${CMAKE_SOURCE_DIR}/wrennls
    ${CMAKE_CURRENT_SOURCE_DIR}/box)

set(TASKS_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/taskfixture.cpp
    ${CMAKE_SOURCE_DIR}/wrennls/tests/winfixture.cpp)
wren_test(task_list_test ${CMAKE_CURRENT_LIST_DIR}/task_list_test.cpp ${TASKS_FIXTURE}
    LIBS wrencommon comctl32 DEPENDS WrenTasks wrennls taskwindow iconwindow aygshell taskbar)
wren_test(task_box_test ${CMAKE_CURRENT_LIST_DIR}/task_box_test.cpp ${TASKS_FIXTURE}
    LIBS wrencommon comctl32 DEPENDS Jobtray wrennls taskwindow aygshell)
foreach(t task_list_test task_box_test)
    target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/wrennls/tests
        ${CMAKE_SOURCE_DIR}/wrennls)
endforeach()
