# Tests of the picture routines: geometry, colours and the JPEG filter on plain data, and the
# decoding of real pictures made by ImageMagick, compared with ImageMagick's own decoding.
set(PIC_FIXTURES "${CMAKE_BINARY_DIR}/picture-fixtures")
add_custom_command(OUTPUT "${PIC_FIXTURES}/stamp"
    COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/picture_fixtures.py" "${PIC_FIXTURES}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/picture_fixtures.py"
    COMMENT "Making the test pictures")
add_custom_target(picture_fixtures DEPENDS "${PIC_FIXTURES}/stamp")
# The device reads the host's files through its Z: drive.
string(REPLACE "/" "\\\\" PIC_FIXTURES_DEVICE "Z:${PIC_FIXTURES}\\")
file(WRITE "${CMAKE_BINARY_DIR}/picture-fixtures/fixturedir.h"
    "// Where the test pictures are, as the device sees them.\n#define PIC_FIXTURE_DIR L\"${PIC_FIXTURES_DEVICE}\\\"\n")

wren_test(picture_test tests/picture_geometry_test.cpp tests/picture_colour_test.cpp
    tests/picture_jpeg_test.cpp LIBS wrencommon)
wren_test(picture_decode_test tests/picture_decode_test.cpp
    LIBS wrencommon DEPENDS imgdecmp picture_fixtures)
target_include_directories(picture_decode_test PRIVATE "${PIC_FIXTURES}")
