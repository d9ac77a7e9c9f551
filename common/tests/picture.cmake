# Tests of the picture routines: geometry, colours and the JPEG filter on plain data, and the
# decoding of real pictures made by ImageMagick, compared with ImageMagick's own decoding.
set(PIC_FIXTURES "${CMAKE_BINARY_DIR}/picture-fixtures")
add_custom_command(OUTPUT "${PIC_FIXTURES}/stamp"
    COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/picture_fixtures.py" "${PIC_FIXTURES}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/picture_fixtures.py"
    COMMENT "Making the test pictures")
add_custom_target(picture_fixtures DEPENDS "${PIC_FIXTURES}/stamp")
# Each device gets a copy of the pictures in "C:\Host" (it reaches no host folder).
string(REPLACE "/" "\\\\" PIC_FIXTURES_DEVICE "C:\\\\Host${PIC_FIXTURES}\\")
file(WRITE "${CMAKE_BINARY_DIR}/picture-fixtures/fixturedir.h"
    "// Where the test pictures are, as the device sees them.\n#define PIC_FIXTURE_DIR L\"${PIC_FIXTURES_DEVICE}\\\"\n")

wren_test(picture_test tests/picture_geometry_test.cpp tests/picture_colour_test.cpp
    tests/picture_jpeg_test.cpp LIBS wrencommon)
wren_test(picture_decode_test tests/picture_decode_test.cpp
    LIBS wrencommon DEPENDS imgdecmp picture_fixtures)
target_include_directories(picture_decode_test PRIVATE "${PIC_FIXTURES}")
wren_device_files(picture_decode_test "${PIC_FIXTURES}")
