# The size and date texts of file lists, and names put into texts of the string table.
wren_test(file_texts_test ${CMAKE_CURRENT_LIST_DIR}/texts_test.cpp LIBS wrencommon)
