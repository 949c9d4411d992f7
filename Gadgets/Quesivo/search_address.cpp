// The search address: the engine's prefix and the typed keywords, percent-encoded so that no
// keyword can change the address's path or add parameters of its own.
#include "quesivo.h"

const WCHAR* const g_engineNames[ENGINE_COUNT] = {TEXT("Google"), TEXT("Yahoo!"), TEXT("Windows Live")};
const WCHAR* const g_engineValues[ENGINE_COUNT] = {TEXT("q_google"), TEXT("q_yahoo"), TEXT("q_live")};

int ReadGadgetValue(HKEY key, const WCHAR* name, DWORD type, void* buffer, DWORD bytes) {
  if (!key) return 0;
  DWORD stored = 0, size = bytes;
  if (RegQueryValueExW(key, name, nullptr, &stored, static_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS ||
      stored != type)
    return 0;
  if (type == REG_SZ) {
    // Texts are stored without their terminator (or with it): end the text within the buffer.
    // One that leaves no room for the terminator is not read, since cut it would be another text.
    WCHAR* text = static_cast<WCHAR*>(buffer);
    DWORD chars = size / sizeof(WCHAR);
    if (chars > 0 && text[chars - 1] == 0) --chars;
    if (chars >= bytes / sizeof(WCHAR)) return 0;
    text[chars] = 0;
  }
  return 1;
}

void EnginePrefix(HKEY key, int engine, WCHAR* prefix, int size) {
  if (engine < 0 || engine >= ENGINE_COUNT) engine = 0;
  prefix[0] = 0;
  // The built-in prefix is loaded first and stays unless the registry holds a text that is not
  // empty.
  LoadStringW(g_quesivo.module, IDS_PREFIX_FIRST + engine, prefix, size);
  WCHAR stored[QUERY_MAX + 1];
  if (ReadGadgetValue(key, g_engineValues[engine], REG_SZ, stored, sizeof(stored)) && stored[0])
    lstrcpynW(prefix, stored, size);
}

static int IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int BuildSearchAddress(const WCHAR* prefix, const WCHAR* keywords, WCHAR* address, int size) {
  static const char hex[] = "0123456789ABCDEF";
  char utf8[QUERY_MAX * 4 + 1];
  int bytes = WideCharToMultiByte(CP_UTF8, 0, keywords, -1, utf8, sizeof(utf8), nullptr, nullptr);
  if (bytes <= 0) return 0;
  int n = lstrlenW(prefix);
  if (n >= size) return 0;
  lstrcpynW(address, prefix, size);
  for (int i = 0; i < bytes - 1; ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (n + (IsUnreserved(c) ? 1 : 3) >= size) return 0;
    if (IsUnreserved(c)) {
      address[n++] = static_cast<WCHAR>(c);
    } else {
      address[n++] = TEXT('%');
      address[n++] = static_cast<WCHAR>(hex[c >> 4]);
      address[n++] = static_cast<WCHAR>(hex[c & 15]);
    }
  }
  address[n] = 0;
  return 1;
}
