# The phrase file's format, walk and tree on the device's file system.
wren_test(snippet_phrase_test tests/phrase_fixture.cpp tests/phrase_device.cpp
    tests/phrase_format_test.cpp tests/phrase_walk_test.cpp tests/phrase_tree_test.cpp
    LIBS phrasedisk)
target_include_directories(snippet_phrase_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)

# Snippet in a device, with a writing program to type into ("\Windows\typeprobe.exe" of the
# test devices).
if(TARGET Snippet)
    wren_program(typeprobe tests/typeprobe.cpp)
    add_custom_command(TARGET typeprobe POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/stage-test/drive_c/windows"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:typeprobe>"
                "${CMAKE_BINARY_DIR}/stage-test/drive_c/windows/")
    wren_test(snippet_test tests/phrase_fixture.cpp tests/phrase_device.cpp tests/snippet_test.cpp
        LIBS phrasedisk
        DEPENDS Snippet typeprobe wrennls aygshell)
    target_include_directories(snippet_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
endif()
