# UnZip in a device, against archives made at build time by Info-ZIP zip and Python's zipfile,
# with what Info-ZIP unzip extracts from each beside them (copied into each device's "C:\Host").
set(UNZIP_FIXTURES "${CMAKE_BINARY_DIR}/unzip-fixtures")
add_custom_command(OUTPUT "${UNZIP_FIXTURES}/stamp"
    COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/unzip_fixtures.py" "${UNZIP_FIXTURES}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/unzip_fixtures.py"
        "${CMAKE_SOURCE_DIR}/platform/cezip/tests/make_fixtures.py"
    COMMENT "Making the archives of the UnZip tests")
add_custom_target(unzip_fixtures DEPENDS "${UNZIP_FIXTURES}/stamp")
string(REPLACE "/" "\\\\" UNZIP_FIXTURES_DEVICE "C:\\\\Host${UNZIP_FIXTURES}\\")
file(WRITE "${CMAKE_BINARY_DIR}/unzip-fixturedir/unzipfixturedir.h"
    "// Where the archives of the UnZip tests are, as the device sees them.\n#define UNZIP_FIXTURE_DIR L\"${UNZIP_FIXTURES_DEVICE}\\\"\n")

wren_test(unzip_names_test ${CMAKE_CURRENT_LIST_DIR}/unzip_names_test.cpp LIBS unzipnames wrencommon)
if(TARGET UnZip)
    wren_test(unzip_test ${CMAKE_CURRENT_LIST_DIR}/unzip_test.cpp
        DEPENDS UnZip wrennls cezip aygshell unzip_fixtures)
    target_include_directories(unzip_test PRIVATE "${CMAKE_SOURCE_DIR}/common/tests")
    target_include_directories(unzip_test PRIVATE "${CMAKE_BINARY_DIR}/unzip-fixturedir")
    wren_device_files(unzip_test "${UNZIP_FIXTURES}")
endif()
