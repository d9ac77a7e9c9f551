// A package's description, as the cabinet installer reads it: lines "Key=value", ";" starting
// a comment line. Name= the package's name; InstallDir= its default installation folder;
// Setup= its setup library; InstallDirFiles= and WindowsFiles= a source pattern whose files
// (and folders, with all they hold) go to the installation folder or to "\Windows". Sources
// are relative to the description's folder. No windows.h: the text is parsed as it stands.
#pragma once
#include <wchar.h>

enum {
    PACKAGE_NAME_MAX = 64,
    PACKAGE_PATH_MAX = 260,
    PACKAGE_SOURCES_MAX = 32,
    PACKAGE_TO_INSTALL_DIR = 0,
    PACKAGE_TO_WINDOWS = 1
};

struct PackageSource {
    int destination; // PACKAGE_TO_INSTALL_DIR or PACKAGE_TO_WINDOWS
    wchar_t pattern[PACKAGE_PATH_MAX];
};

struct PackageDescription {
    wchar_t name[PACKAGE_NAME_MAX];
    wchar_t installDir[PACKAGE_PATH_MAX];
    wchar_t setup[PACKAGE_PATH_MAX];
    int sourceCount;
    PackageSource sources[PACKAGE_SOURCES_MAX];
};

// 1 when the text (NUL-terminated) describes a package with a name, an installation folder
// and a setup library; a value too long for its field, an unknown key or too many sources
// refuse the whole description, and so do a name that is not a plain file name and a setup
// library or source that leaves the description's folder (a drive, a leading backslash, "..").
int ParsePackageText(const wchar_t *text, PackageDescription *out);
