// The phone library: placing a call. The phone journals "call NUMBER" and its call window shows
// the call until it is hung up.
#pragma once

#include <windows.h>

struct PHONEMAKECALLINFO {
  DWORD cbSize;  // sizeof(PHONEMAKECALLINFO)
  DWORD dwFlags;
  LPCWSTR pszDestAddress;  // the number
  LPCWSTR pszAppName;      // unused: may be null
  LPCWSTR pszCalledParty;  // unused: may be null
  LPCWSTR pszComment;      // unused: may be null
};
#define PMCF_DEFAULT 0x00000001
#define PMCF_PROMPTBEFORECALLING 0x00000002

// Places the call; 0 on success, ERROR_INVALID_PARAMETER for a record of the wrong size, a
// missing or empty number, or one with characters a number cannot hold.
LONG PhoneMakeCall(PHONEMAKECALLINFO* info);
