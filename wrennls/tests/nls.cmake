# The string and settings half of the library, tested in devices: the compiler and the table
# format on buffers, the bound library with real translation files, the real registry, and
# programs that bind the library by name.
set(NLS_TEST_STAGE "${CMAKE_BINARY_DIR}/stage-test/drive_c")
set(NLS_DATA "${CMAKE_CURRENT_LIST_DIR}/nlsdata")
set(NLS_SRC "${CMAKE_SOURCE_DIR}/wrennls")

# Big5 and GB sources and what iconv makes of the same bytes, for the code-page tests.
set(NLS_FIXTURES "${NLS_TEST_STAGE}/nlstest/big5.txt" "${NLS_TEST_STAGE}/nlstest/big5.u16"
    "${NLS_TEST_STAGE}/nlstest/gbk.txt" "${NLS_TEST_STAGE}/nlstest/gbk.u16"
    "${NLS_TEST_STAGE}/nlstest/hz.txt" "${NLS_TEST_STAGE}/nlstest/Localize.txt")
add_custom_command(OUTPUT ${NLS_FIXTURES}
    COMMAND sh "${NLS_DATA}/makefixtures.sh" "${NLS_DATA}" "${NLS_SRC}/strings.txt"
        "${NLS_TEST_STAGE}/nlstest"
    DEPENDS "${NLS_DATA}/makefixtures.sh" "${NLS_DATA}/big5.utf8" "${NLS_DATA}/gb.utf8"
        "${NLS_DATA}/gb.hz" "${NLS_SRC}/strings.txt")
add_custom_target(nls_fixtures DEPENDS ${NLS_FIXTURES})

# A program that binds the library by name and reports through its exit code, staged beside
# the suite and beside an incomplete library of the same name.
wren_program(nlsprobe ${CMAKE_CURRENT_LIST_DIR}/nlsprobe.cpp ${CMAKE_SOURCE_DIR}/common/nlsbind.cpp)
target_include_directories(nlsprobe PRIVATE ${CMAKE_SOURCE_DIR}/common)
add_library(nlsbroken SHARED ${CMAKE_CURRENT_LIST_DIR}/nlsbroken.cpp ${CMAKE_CURRENT_LIST_DIR}/nlsbroken.def)
set_target_properties(nlsbroken PROPERTIES PREFIX "" OUTPUT_NAME wrennls_broken)
target_link_options(nlsbroken PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
add_custom_command(TARGET nlsprobe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${NLS_TEST_STAGE}/nlsprobe/broken"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${NLS_TEST_STAGE}/nlsprobe/none"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${NLS_TEST_STAGE}/Program Files/Marlin"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:nlsprobe>" "${NLS_TEST_STAGE}/Program Files/Marlin/"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:nlsprobe>" "${NLS_TEST_STAGE}/nlsprobe/broken/"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:nlsprobe>" "${NLS_TEST_STAGE}/nlsprobe/none/")
add_custom_command(TARGET nlsbroken POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${NLS_TEST_STAGE}/nlsprobe/broken"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:nlsbroken>" "${NLS_TEST_STAGE}/nlsprobe/broken/wrennls.dll")

set(NLS_CORE ${NLS_SRC}/localize.cpp ${NLS_SRC}/nlsformat.cpp ${NLS_SRC}/hz.cpp
    ${NLS_SRC}/settingsrecord.cpp ${NLS_SRC}/builtin.cpp)
set(NLS_TEST_LIB ${CMAKE_CURRENT_LIST_DIR}/nlstestlib.cpp ${CMAKE_SOURCE_DIR}/common/nlsbind.cpp)

wren_test(nls_core_test ${CMAKE_CURRENT_LIST_DIR}/nls_core_test.cpp ${NLS_CORE}
    DEPENDS wrennls)
wren_test(nls_strings_test ${CMAKE_CURRENT_LIST_DIR}/nls_strings_test.cpp ${NLS_TEST_LIB}
    ${NLS_CORE} DEPENDS wrennls nls_fixtures)
wren_test(nls_settings_test ${CMAKE_CURRENT_LIST_DIR}/nls_settings_test.cpp ${NLS_TEST_LIB}
    DEPENDS wrennls)
wren_test(nls_binding_test ${CMAKE_CURRENT_LIST_DIR}/nls_binding_test.cpp ${NLS_TEST_LIB}
    DEPENDS wrennls nlsprobe nlsbroken)
foreach(t nls_core_test nls_strings_test nls_settings_test nls_binding_test)
    target_include_directories(${t} PRIVATE ${NLS_SRC} ${CMAKE_CURRENT_BINARY_DIR}
        ${CMAKE_SOURCE_DIR}/common)
endforeach()
