# The setup library's tests: each loads wrenset.dll from the build into a fresh device. The
# bar's library is a stand-in built beside them (copied onto the device by the tests that
# want the bar present).
wren_dll(skyrailh tests/double/skyrailh.def tests/double/skyrailh.cpp)
set_target_properties(skyrailh PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/double
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/double)
target_link_libraries(skyrailh PRIVATE advapi32)

set(WRENSET_TEST_DEFS WRENSET_DLL="$<TARGET_FILE:wrenset>" BAR_DOUBLE_DLL="$<TARGET_FILE:skyrailh>")
foreach(t associations startup pestamp bar closing oldfiles)
    wren_test(wrenset_${t}_test tests/${t}_test.cpp tests/setup_fixture.cpp DEPENDS wrenset skyrailh)
    target_include_directories(wrenset_${t}_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/cabinstall)
    target_compile_definitions(wrenset_${t}_test PRIVATE ${WRENSET_TEST_DEFS})
    wren_device_files(wrenset_${t}_test "$<TARGET_FILE:wrenset>" "$<TARGET_FILE:skyrailh>")
endforeach()
# The program headers' check on bytes (the host build runs it too).
wren_test(wrenset_peheader_test tests/peheader_test.cpp LIBS wrenpeheader)
# The applets are closed in their control-panel host.
add_dependencies(wrenset_closing_test CtlPnl marlincpl wrensi wrennls aygshell)
if(TARGET themes)
    add_dependencies(wrenset_closing_test themes)
endif()
wren_test(wrenset_card_test tests/startup_card_test.cpp tests/setup_fixture.cpp
    DEPENDS wrenset ENVIRONMENT WREN_STORAGE_CARD=1)
target_include_directories(wrenset_card_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/cabinstall)
target_compile_definitions(wrenset_card_test PRIVATE ${WRENSET_TEST_DEFS})
wren_device_files(wrenset_card_test "$<TARGET_FILE:wrenset>" "$<TARGET_FILE:skyrailh>")
