# Tests of cezip: the container code on buffers, the DLL in a device against archives made by
# Info-ZIP zip and Python's zipfile, and archives it writes checked on the host by both.
set(CEZIP_FIXTURES "${CMAKE_BINARY_DIR}/stage-test/drive_c/ZipFixtures")
set(CEZIP_WRITTEN "${CMAKE_BINARY_DIR}/zipout")
add_custom_command(OUTPUT "${CEZIP_FIXTURES}/damaged/sound.zip"
    COMMAND python3 "${CMAKE_CURRENT_SOURCE_DIR}/tests/make_fixtures.py" "${CEZIP_FIXTURES}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/make_fixtures.py"
    COMMENT "zip fixtures from Info-ZIP zip and Python")
add_custom_target(cezip_fixtures DEPENDS "${CEZIP_FIXTURES}/damaged/sound.zip")

wren_test(cezip_test tests/zipformat_test.cpp tests/zipdir_test.cpp tests/cezip_test.cpp
    tests/cezip_write_test.cpp LIBS cezipformat DEPENDS cezip cezip_fixtures)

# The archives the write tests leave in a folder of the device, copied back to the host by the
# test runner (WREN_DEVICE_OUT), must pass unzip -t and Python's zipfile and hold the tree
# byte for byte.
add_test(NAME CezipHost.WrittenArchivesPassInfoZipAndPython
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && WREN_DEVICE_OUT=\"$1\" WREN_ZIP_OUT=\"C:\\\\Host$(echo \"$1\" | tr / '\\\\')\" \"$2\" \"$3\" --gtest_filter='CezipWrite.*' >/dev/null && python3 \"$4\" \"$1\" \"$5\""
        sh "${CEZIP_WRITTEN}" "${CMAKE_BINARY_DIR}/in-device" "$<TARGET_FILE:cezip_test>"
        "${CMAKE_CURRENT_SOURCE_DIR}/tests/check_written.py" "${CEZIP_FIXTURES}/tree")
set_tests_properties(CezipHost.WrittenArchivesPassInfoZipAndPython PROPERTIES TIMEOUT 180)
# The fixture tree as the host keeps it (with its original times), copied whole into "C:\Host".
target_compile_definitions(cezip_test PRIVATE CEZIP_HOST_TREE=L"C:\\\\Host${CEZIP_FIXTURES}/tree/")
wren_device_files(cezip_test "${CEZIP_FIXTURES}/tree")
target_include_directories(cezip_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
