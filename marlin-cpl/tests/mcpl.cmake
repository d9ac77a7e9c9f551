# The applet's rules; and the applet opened through the control-panel host in a device, its
# record, shortcuts and notices read back.
wren_test(mcpl_rules_test tests/mcplrules_test.cpp LIBS mcplrules)
if(TARGET marlincpl)
    wren_test(mcpl_device_test tests/mcpl_test.cpp DEPENDS marlincpl CtlPnl wrennls aygshell
        Marlin)
    target_include_directories(mcpl_device_test PRIVATE ${CMAKE_SOURCE_DIR}/wrennls
        ${CMAKE_SOURCE_DIR}/voltmind/tests ${CMAKE_SOURCE_DIR}/wrensi/tests)
endif()
