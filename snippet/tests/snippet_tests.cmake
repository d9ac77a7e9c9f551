# The phrase file's format, walk and tree on the device's file system.
wren_test(snippet_phrase_test tests/phrase_fixture.cpp tests/phrase_format_test.cpp
    tests/phrase_walk_test.cpp tests/phrase_tree_test.cpp LIBS phrasedisk)
target_include_directories(snippet_phrase_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
