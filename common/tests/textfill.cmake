# Translated formats filled with the caller's values only.
wren_test(textfill_test ${CMAKE_CURRENT_LIST_DIR}/textfill_test.cpp LIBS wrencommon)
