# Tests of the command-line path rule, the folder enumerator and the shortcut codec and files.
wren_test(paths_test ${CMAKE_CURRENT_LIST_DIR}/paths_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shortcut_codec_test.cpp LIBS wrencommon)
