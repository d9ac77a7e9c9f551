# The theme record, the skin files and the colour model.
wren_test(theme_record_test tests/theme_record_test.cpp tests/skin_format_test.cpp
    tests/hsv_test.cpp LIBS themerecord)

# Gathering, saving, loading and applying themes in a device.
if(TARGET themelook)
    wren_test(theme_look_test tests/theme_look_test.cpp tests/theme_package_test.cpp
        LIBS themelook DEPENDS wrennls cezip)
endif()

# The applet through the control-panel host, beside the desktop and the properties applet.
if(TARGET themes)
    set(THEME_APPLET_NEEDS themes CtlPnl wrennls aygshell cezip)
    foreach(t Marlin taskbar)
        if(TARGET ${t})
            list(APPEND THEME_APPLET_NEEDS ${t})
        endif()
    endforeach()
    if("marlin-cpl" IN_LIST WREN_DIRS) # made after this folder
        list(APPEND THEME_APPLET_NEEDS marlincpl)
    endif()
    wren_test(theme_applet_test tests/theme_applet_test.cpp LIBS themelook
        DEPENDS ${THEME_APPLET_NEEDS})
    target_include_directories(theme_applet_test PRIVATE "${CMAKE_SOURCE_DIR}/common/tests")
endif()
