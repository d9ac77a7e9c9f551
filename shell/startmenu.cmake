# The device's Start Menu ("\Windows\Start Menu", "Programs" below it): shortcuts to the
# suite's programs and to the platform's own, so that the Start-Menu import and the Button
# Properties dialog find real shortcuts on a fresh device. A shortcut is 8-bit text: the
# length of the quoted program, "#", the quoted program.
set(WREN_START_MENU "${WREN_STAGE}/windows/Start Menu")
function(wren_start_menu_shortcut relative program)
    string(LENGTH "${program}" length)
    math(EXPR count "${length} + 2")
    file(WRITE "${WREN_START_MENU}/${relative}" "${count}#\"${program}\"")
endfunction()

set(WREN_DEVICE_SUITE "\\Program Files\\Marlin")
wren_start_menu_shortcut("Marlin.lnk" "${WREN_DEVICE_SUITE}\\Marlin.exe")
foreach(program Explorer Pictor Hivewright Dialwatch Jobtray Snippet)
    wren_start_menu_shortcut("Programs/${program}.lnk" "${WREN_DEVICE_SUITE}\\${program}.exe")
endforeach()
wren_start_menu_shortcut("Programs/Tasks.lnk" "${WREN_DEVICE_SUITE}\\WrenTasks.exe")
wren_start_menu_shortcut("Programs/Help.lnk" "\\Windows\\PegHelp.exe")
wren_start_menu_shortcut("Settings/Control Panel.lnk" "\\Windows\\ctlpnl.exe")
