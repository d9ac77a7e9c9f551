# Tests of the zip binding: binding cezip by name in a device, reading and writing through the
# table, releasing and binding again, and the message for a missing library or call.
# zippartial is a cezip.dll that lacks one call, put where a test can swap it in.
wren_dll(zippartial ${CMAKE_CURRENT_LIST_DIR}/zippartial.def ${CMAKE_CURRENT_LIST_DIR}/zippartial.cpp)
add_custom_command(TARGET zippartial POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/stage-test/drive_c/ZipBind"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:zippartial>"
        "${CMAKE_BINARY_DIR}/stage-test/drive_c/ZipBind/cezip.dll")

wren_test(zipbind_test ${CMAKE_CURRENT_LIST_DIR}/zipbind_test.cpp LIBS wrencommon
    DEPENDS wrennls cezip zippartial)
