# The applet's record and figures; and the applet opened through the control-panel host in a
# device, with the battery watch and the simulated battery.
wren_test(wrensi_record_test tests/sirecord_test.cpp LIBS sirecord)
if(TARGET wrensi)
    wren_test(wrensi_device_test tests/wrensi_test.cpp DEPENDS wrensi Voltmind CtlPnl wrennls
        aygshell taskwindow taskbar)
    target_include_directories(wrensi_device_test PRIVATE ${CMAKE_SOURCE_DIR}/wrennls
        ${CMAKE_SOURCE_DIR}/voltmind/tests
        ${CMAKE_SOURCE_DIR}/platform/ceplatform)
endif()
