# The watch's bookkeeping as a function of record, time, tick and power status; and the watch
# running in a device on its simulated battery.
wren_test(voltmind_update_test tests/voltupdate_test.cpp LIBS voltupdate)
if(TARGET Voltmind)
    wren_test(voltmind_device_test tests/voltmind_test.cpp DEPENDS Voltmind wrennls)
    target_include_directories(voltmind_device_test PRIVATE ${CMAKE_SOURCE_DIR}/wrennls
        ${CMAKE_SOURCE_DIR}/platform/ceplatform)
endif()
