# The shell's button file: a static library that Marlin.exe links, with the "Which is it?"
# dialog in buttonfile/btndialogs.rc (BUTTONFILE_RC), which the program compiles in.
add_library(buttonfile STATIC
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnmemio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnformat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btntree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnrepair.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnedit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnundo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btncompact.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnpos.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btndisk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnjournal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnwhich.cpp)
target_include_directories(buttonfile PUBLIC ${CMAKE_CURRENT_LIST_DIR}/buttonfile)
target_link_libraries(buttonfile PUBLIC ceplatform user32 kernel32 advapi32)
set(BUTTONFILE_RC ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btndialogs.rc)
# The shell's side (messages and names through the shared library) needs its binding.
if(TARGET wrencommon)
    target_sources(buttonfile PRIVATE ${CMAKE_CURRENT_LIST_DIR}/buttonfile/btnhost.cpp)
    target_link_libraries(buttonfile PUBLIC wrencommon)
endif()

wren_test(buttonfile_test
    ${CMAKE_CURRENT_LIST_DIR}/tests/btn_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/btn_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/btn_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/btn_tree_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/btn_repair_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/btn_compact_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/btn_disk_test.cpp
    ${BUTTONFILE_RC}
    LIBS buttonfile)
target_include_directories(buttonfile_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)

# The shell's side with the real shared library.
if(TARGET wrencommon AND TARGET wrennls)
    wren_test(buttonfile_host_test
        ${CMAKE_CURRENT_LIST_DIR}/tests/btn_fixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/btn_device.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/btn_host_test.cpp
        ${BUTTONFILE_RC}
        LIBS buttonfile
        DEPENDS wrennls)
    target_include_directories(buttonfile_host_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)
endif()
