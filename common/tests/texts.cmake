# The size and date texts of file lists, and names put into texts of the string table.
# The device's clock runs 5 hours 30 minutes east of UTC, so the dates show a real conversion.
wren_test(file_texts_test ${CMAKE_CURRENT_LIST_DIR}/texts_test.cpp LIBS wrencommon
    ENVIRONMENT TZ=XST-5:30)
