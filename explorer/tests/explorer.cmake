# Explorer's model texts and matcher, and Explorer itself started in a device on a prepared
# folder tree.
wren_test(explorer_model_test tests/model_test.cpp LIBS explmodel)
if(TARGET Explorer)
    set(EXPLORER_TEST_DEPENDS Explorer wrennls aygshell wrenctrl cezip irsquirt)
    if(TARGET launchprobe)
        list(APPEND EXPLORER_TEST_DEPENDS launchprobe)
    endif()
    foreach(t Pictor Snippet PegHelp)
        if(TARGET ${t})
            list(APPEND EXPLORER_TEST_DEPENDS ${t})
        endif()
    endforeach()
    if("unzip" IN_LIST WREN_DIRS)
        list(APPEND EXPLORER_TEST_DEPENDS UnZip)
    endif()
    wren_test(explorer_window_test tests/explorer_fixture.cpp tests/window_test.cpp
        tests/dialogs_test.cpp tests/ops_test.cpp tests/tools_test.cpp tests/open_test.cpp
        tests/shown_test.cpp tests/links_test.cpp
        ${CMAKE_SOURCE_DIR}/wrennls/nlsformat.cpp LIBS comctl32 DEPENDS ${EXPLORER_TEST_DEPENDS})
    target_include_directories(explorer_window_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
        ${CMAKE_SOURCE_DIR}/common/tests ${CMAKE_SOURCE_DIR}/wrennls)
    target_compile_definitions(explorer_window_test PRIVATE
        EXPLORER_COMMON_RES="${CMAKE_SOURCE_DIR}/common/res")
    wren_device_files(explorer_window_test "${CMAKE_SOURCE_DIR}/common/res")
endif()
if(TARGET wrencommon)
    wren_test(explorer_assoc_test tests/assoc_test.cpp open/assoc.cpp open/assocwrite.cpp
        open/shortcutread.cpp LIBS explmodel wrencommon shortcuttarget advapi32
        DEPENDS wrennls)
    target_include_directories(explorer_assoc_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_SOURCE_DIR}/platform/aygshell)
endif()
if(TARGET Explorer AND TARGET Marlin)
    wren_test(explorer_desktop_test tests/desktop_test.cpp
        ${CMAKE_SOURCE_DIR}/shell/tests/desk_fixture.cpp LIBS comctl32 wrencommon launch
        DEPENDS Marlin ${EXPLORER_TEST_DEPENDS})
    target_include_directories(explorer_desktop_test PRIVATE ${CMAKE_SOURCE_DIR}/shell/tests
        ${CMAKE_SOURCE_DIR}/shell ${CMAKE_SOURCE_DIR}/wrennls ${CMAKE_SOURCE_DIR}/platform/cezip)
endif()
