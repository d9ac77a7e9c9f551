# The Browse dialog in a device: a small host program shows it (its template and images come
# from the host's resources, as in every program), the tests drive its controls with taps and
# keys and read back what the host wrote.
wren_program(BrowseHost ${CMAKE_CURRENT_LIST_DIR}/browsehost.cpp ${CMAKE_CURRENT_LIST_DIR}/browsehost.rc)
target_link_libraries(BrowseHost PRIVATE wrencommon comctl32)
add_custom_command(TARGET BrowseHost POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/stage-test/drive_c/Program Files/Marlin"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:BrowseHost>"
        "${CMAKE_BINARY_DIR}/stage-test/drive_c/Program Files/Marlin/")

wren_test(browse_test ${CMAKE_CURRENT_LIST_DIR}/browse_test.cpp LIBS wrencommon
    DEPENDS BrowseHost wrennls aygshell)
