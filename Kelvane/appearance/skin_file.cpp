// Skin files: the tags of "<folder><W>x<H>.skin" read into a SkinInfo record.
#include <string.h>
#include <strsafe.h>

#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/str_to_int.h"

const SkinTagArgs g_skinTagArgs[SKIN_TAG_COUNT] = {{1, 2}, {5, 5}, {5, 6}, {4, 4}};
const WCHAR* const g_skinColorNames[SKIN_FILE_COLORS] = {TEXT("base"), TEXT("highlight"), TEXT("highlight_text"),
                                                         TEXT("bar_text"), TEXT("box_text")};
const WCHAR* const g_skinBoxKinds[BOX_MESSAGE + 1] = {TEXT(""), TEXT("start"), TEXT("plugins"), TEXT("message")};

struct SkinArg {
  const WCHAR* text;
  int len;
};

static SkinArg ArgOf(const WCHAR* text, const ScriptTag& tag, int index) {
  return {text + tag.argStart[index], tag.argEnd[index] - tag.argStart[index]};
}

static bool ArgIs(SkinArg arg, const WCHAR* word) {
  int len = static_cast<int>(wcslen(word));
  return arg.len == len && _wcsnicmp(arg.text, word, static_cast<size_t>(len)) == 0;
}

// Copies an image name; a name longer than the field leaves it empty (FALSE), since a cut name
// would name another file.
static BOOL CopyName(WCHAR* name, int nameCch, SkinArg arg) {
  name[0] = 0;
  if (arg.len >= nameCch) return FALSE;
  memcpy(name, arg.text, static_cast<size_t>(arg.len) * sizeof(WCHAR));
  name[arg.len] = 0;
  return TRUE;
}

// "right" (fourth argument) or "bottom" (fifth) is -1; a negative n is n - 1.
static LONG EdgeValue(SkinArg arg, const WCHAR* farEdge) {
  if (ArgIs(arg, farEdge)) return -1;
  int n = StrToInt(arg.text, arg.len);
  // The most negative number cannot go one lower; it stays as it is (far off the surface anyway).
  return n < 0 && n > -0x7FFFFFFF - 1 ? n - 1 : n;
}

static void AddImage(const WCHAR* text, const ScriptTag& tag, SkinImage* list, int* count, BOOL box) {
  if (*count >= SKIN_IMAGES_MAX) return;
  SkinImage* image = &list[*count];
  if (!CopyName(image->name, ARRAYSIZE(image->name), ArgOf(text, tag, 0))) return;
  SkinArg x = ArgOf(text, tag, 1), y = ArgOf(text, tag, 2);
  image->x = StrToInt(x.text, x.len);
  image->y = StrToInt(y.text, y.len);
  image->right = EdgeValue(ArgOf(text, tag, 3), TEXT("right"));
  image->bottom = EdgeValue(ArgOf(text, tag, 4), TEXT("bottom"));
  image->kind = BOX_ANY;
  if (box && tag.argCount == 6) {
    SkinArg kind = ArgOf(text, tag, 5);
    for (BYTE k = BOX_START; k <= BOX_MESSAGE; ++k)
      if (ArgIs(kind, g_skinBoxKinds[k])) image->kind = k;
  }
  ++*count;
}

static void SetColor(SkinInfo* skin, const WCHAR* text, const ScriptTag& tag) {
  SkinArg name = ArgOf(text, tag, 0);
  for (int i = 0; i < SKIN_FILE_COLORS; ++i) {
    if (!ArgIs(name, g_skinColorNames[i])) continue;
    int c[3];
    for (int k = 0; k < 3; ++k) {
      SkinArg arg = ArgOf(text, tag, k + 1);
      c[k] = StrToInt(arg.text, arg.len);
      c[k] = c[k] < 0 ? 0 : c[k] > 255 ? 255 : c[k];
    }
    skin->colors[i] = RGB(c[0], c[1], c[2]);
    skin->colorSet[i] = TRUE;
    return;
  }
}

static void ApplyTag(SkinInfo* skin, const WCHAR* text, const ScriptTag& tag) {
  const SkinTagArgs& args = g_skinTagArgs[tag.code - 1];
  if (tag.argCount < args.least || tag.argCount > args.most) return;
  switch (tag.code) {
    case SKIN_TAG_STARTUI:
      CopyName(skin->startNormal, ARRAYSIZE(skin->startNormal), ArgOf(text, tag, 0));
      skin->startHighlight[0] = 0;
      if (tag.argCount == 2) CopyName(skin->startHighlight, ARRAYSIZE(skin->startHighlight), ArgOf(text, tag, 1));
      return;
    case SKIN_TAG_BAR:
      AddImage(text, tag, skin->bars, &skin->barCount, FALSE);
      return;
    case SKIN_TAG_BOX:
      AddImage(text, tag, skin->boxes, &skin->boxCount, TRUE);
      return;
    case SKIN_TAG_COLOR:
      SetColor(skin, text, tag);
      return;
  }
}

SkinInfo* ReadSkinText(const WCHAR* text, int len, const WCHAR* folder) {
  TagArray tags = {};
  DWORD line = 0;
  if (SplitTags(text, len, SKIN_TAG_LIST, &tags, &line) != TAG_OK || tags.count == 0) {
    FreeTags(&tags);
    return nullptr;
  }
  HLOCAL mem = LocalAlloc(LPTR, sizeof(SkinInfo));
  SkinInfo* skin = mem ? static_cast<SkinInfo*>(LocalLock(mem)) : nullptr;
  if (skin) {
    skin->mem = mem;
    StringCchCopyW(skin->folder, MAX_PATH, folder);
    for (int i = 0; i < tags.count; ++i) ApplyTag(skin, text, tags.items[i]);
  }
  FreeTags(&tags);
  return skin;
}

void FreeSkin(SkinInfo* skin) {
  if (skin) LocalFree(skin->mem);
}

// The whole file as UTF-16 code units in new memory (*mem, null when it cannot be read).
static WCHAR* ReadSkinFile(const WCHAR* path, HLOCAL* mem, int* len) {
  *mem = HLOCAL();
  *len = 0;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  DWORD size = GetFileSize(file, nullptr);
  if (size != INVALID_FILE_SIZE && size <= SKIN_FILE_MAX_BYTES) *mem = LocalAlloc(LPTR, size + sizeof(WCHAR));
  WCHAR* text = *mem ? static_cast<WCHAR*>(LocalLock(*mem)) : nullptr;
  DWORD read = 0;
  if (text && !(ReadFile(file, text, size, &read, nullptr) && read == size)) {
    LocalFree(*mem);
    *mem = HLOCAL();
    text = nullptr;
  }
  CloseHandle(file);
  *len = static_cast<int>(read / sizeof(WCHAR));
  return text;
}

SkinInfo* LoadSkin() {
  const AppState* app = GetAppState();
  if (!app->skinName[0]) return nullptr;
  WCHAR folder[MAX_PATH];
  WCHAR path[MAX_PATH];
  if (FAILED(StringCchPrintfW(folder, MAX_PATH, TEXT("%s\\skins\\%s\\"), app->programFolder, app->skinName)) ||
      FAILED(StringCchPrintfW(path, MAX_PATH, TEXT("%s%ix%i.skin"), folder, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN))))
    return nullptr;
  HLOCAL mem;
  int len;
  WCHAR* text = ReadSkinFile(path, &mem, &len);
  if (!text) return nullptr;
  SkinInfo* skin = ReadSkinText(text, len, folder);
  LocalFree(mem);
  return skin;
}
