# The theme record, the skin files and the colour model.
wren_test(theme_record_test tests/theme_record_test.cpp tests/skin_format_test.cpp
    tests/hsv_test.cpp LIBS themerecord)
