# Pictor started in a device on real pictures, driven with taps and keys, its screen read back.
wren_test(pictor_test tests/pictor_test.cpp LIBS wrencommon
    DEPENDS Pictor wrennls aygshell imgdecmp picture_fixtures)
target_include_directories(pictor_test PRIVATE "${CMAKE_BINARY_DIR}/picture-fixtures"
    "${CMAKE_SOURCE_DIR}/wrennls")
wren_device_files(pictor_test "${CMAKE_BINARY_DIR}/picture-fixtures")
