# The dialog initialisation and trace helpers.
wren_test(win_common_test ${CMAKE_CURRENT_LIST_DIR}/win_common_test.cpp LIBS wrencommon
    DEPENDS aygshell)
