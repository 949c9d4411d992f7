// Screen capture to a 24-bit bottom-up BMP file with the first free number in the documents
// folder, reported by the program's message box: where it went, or that it could not be saved
// and why.
#include "screens/screen_capture.h"

#include <strsafe.h>
#include <stdio.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "screens/message_box.h"

#define CAPTURE_BOX_SECONDS 10
#define CAPTURE_SETTLE_MS 500
// Numbers tried for a free file name; past it the last one is overwritten.
#define CAPTURE_MAX_NUMBER 100000

void StartScreenCapture(DWORD delay) {
  // The delay is stored before the thread exists, because the thread gets no parameter and reads
  // it from the shared state.
  GetAppState()->captureDelay = delay;
  HANDLE thread = CreateThread(nullptr, 0, ScreenCaptureThread, nullptr, 0, nullptr);
  // Closing the handle only gives up this reference; the thread runs on to its end.
  if (thread) CloseHandle(thread);
}

static bool FileExists(const WCHAR* path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// Why a capture was not saved: the text of its reason.
#define CAPTURE_NO_FOLDER TXT_FOLDER_MISSING
#define CAPTURE_NOT_WRITTEN TXT_FILE_NOT_WRITTEN

// Writes the picture file: 0 when all of it is written and closed, else the reason, with
// nothing of the file left behind.
static int WriteCapture(const WCHAR* path, const BITMAPFILEHEADER* file, const BITMAPINFOHEADER* header,
                        const void* bits, DWORD pixelBytes) {
  FILE* out = _wfopen(path, TEXT("wb"));
  if (!out) {
    WCHAR folder[MAX_PATH];
    lstrcpynW(folder, path, MAX_PATH);
    if (WCHAR* name = wcsrchr(folder, TEXT('\\'))) *name = 0;
    const DWORD attributes = folder[0] ? GetFileAttributesW(folder) : FILE_ATTRIBUTE_DIRECTORY;
    const int missing = attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    return missing ? CAPTURE_NO_FOLDER : CAPTURE_NOT_WRITTEN;
  }
  int written = fwrite(file, sizeof(*file), 1, out) == 1;
  written = written && fwrite(header, sizeof(*header), 1, out) == 1;
  written = written && fwrite(bits, 1, pixelBytes, out) == pixelBytes;
  written = fclose(out) == 0 && written;
  if (written) return 0;
  DeleteFileW(path);
  return CAPTURE_NOT_WRITTEN;
}

DWORD WINAPI ScreenCaptureThread(LPVOID) {
  Sleep(CAPTURE_SETTLE_MS);
  Sleep(GetAppState()->captureDelay);
  HDC display = CreateDCW(TEXT("DISPLAY"), nullptr, nullptr, nullptr);
  int width = GetDeviceCaps(display, HORZRES), height = GetDeviceCaps(display, VERTRES);
  HDC memory = CreateCompatibleDC(display);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(display, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, width, height, display, 0, 0, SRCCOPY);

  DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  DWORD pixelBytes = rowBytes * static_cast<DWORD>(height);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + pixelBytes;
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);

  WCHAR path[MAX_PATH + 32];
  for (int n = 1; n <= CAPTURE_MAX_NUMBER; ++n) {
    StringCchPrintfW(path, ARRAYSIZE(path), TEXT("%s\\Captured-%i.bmp"), GetAppState()->documentsFolder, n);
    if (!FileExists(path)) break;
  }
  const int failure = bits ? WriteCapture(path, &file, &info.bmiHeader, bits, pixelBytes) : CAPTURE_NOT_WRITTEN;

  // The box names the file only when it is there; else the folder and why nothing is in it.
  WCHAR text[2 * LANG_TEXT_MAX + MAX_PATH + 40];
  if (!failure)
    StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%s:\n%s"), GetLangText(TXT_CAPTURE_SAVED_IN), path);
  else
    StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%s:\n%s\n\n%s"), GetLangText(TXT_CAPTURE_NOT_SAVED),
                     GetAppState()->documentsFolder, GetLangText(failure));
  ShowMessageBox(HWND(), GetLangText(TXT_SCREEN_CAPTURE), text, GetLangText(TXT_OK), nullptr, 1, CAPTURE_BOX_SECONDS);

  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  DeleteDC(display);
  return 0;
}
