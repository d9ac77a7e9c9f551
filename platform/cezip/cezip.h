// cezip.dll: zip archives read and written through calls shaped like the platform's file
// calls. An archive is opened for reading (GENERIC_READ, OPEN_EXISTING) or created for
// writing (GENERIC_WRITE, CREATE_ALWAYS or CREATE_NEW); its members are opened by their path
// inside the archive ("Proverbs.txt", "sub\a.txt" or "\sub\a.txt"), read in order from their
// start or written from start to end, and closed before the archive. A search pattern is the
// archive's path followed by a folder inside it and a wildcard ("\My Documents\a.zip\sub\*.*")
// and lists that folder's members and subfolders as FindFirstFileW lists a folder. Failures
// answer INVALID_HANDLE_VALUE or FALSE with the reason in GetLastError.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

HANDLE WINAPI ZipCreate(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                        DWORD disposition, DWORD attributes, HANDLE templateFile);
HANDLE WINAPI ZipCreateFile(HANDLE archive, LPCWSTR name, DWORD access, DWORD share,
                            LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD attributes,
                            HANDLE templateFile);
BOOL WINAPI ZipCloseHandle(HANDLE handle);
BOOL WINAPI ZipReadFile(HANDLE member, LPVOID buffer, DWORD count, LPDWORD read,
                        LPOVERLAPPED overlapped);
BOOL WINAPI ZipWriteFile(HANDLE member, LPCVOID buffer, DWORD count, LPDWORD written,
                         LPOVERLAPPED overlapped);
HANDLE WINAPI ZipFindFirstFile(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL WINAPI ZipFindNextFile(HANDLE search, LPWIN32_FIND_DATAW data);
BOOL WINAPI ZipFindClose(HANDLE search);
// Adds a folder entry to an archive being written: path is the archive's path followed by the
// folder inside it, or the folder alone while exactly one archive is being written.
BOOL WINAPI ZipCreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security);

#ifdef __cplusplus
}
#endif
