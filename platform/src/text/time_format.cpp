// GetTimeFormatW: a time of day through a picture of the phone's locale.
#include <string>

#include <plat/kernel.h>
#include <plat/text.h>

namespace {

// Stands in when the caller passes no format; with TIME_NOSECONDS it yields only hours and
// minutes.
constexpr char16_t kPhoneFormat[] = u"HH:mm:ss";

// Appends at most two decimal digits: 7 gives "7", or "07" with twoDigits, and 23 gives "23"
// either way.
void Number(std::u16string& out, unsigned value, bool twoDigits) {
  if (twoDigits && value < 10) out += u'0';
  if (value >= 10) out += static_cast<char16_t>(u'0' + value / 10 % 10);
  out += static_cast<char16_t>(u'0' + value % 10);
}

// Expands the picture. Seconds (and minutes) that the flags leave out take the text since the
// element before them along, so that "HH:mm:ss" becomes "HH:mm".
std::u16string Expand(const WCHAR* picture, DWORD flags, const SYSTEMTIME& t) {
  std::u16string out;
  size_t kept = 0;  // the length after the last element that stays
  const bool force24 = flags & TIME_FORCE24HOURFORMAT;
  for (const WCHAR* p = picture; *p;) {
    const WCHAR c = *p;
    if (c == u'\'') {
      // Quoted text is copied without its quotes, so letters such as h or m in it stay literal. An
      // unclosed quote runs to the end of the picture, and the check after the loop keeps p from
      // stepping past the terminator.
      for (++p; *p && *p != u'\''; ++p) out += *p;
      if (*p) ++p;
      continue;
    }
    if (c != u'h' && c != u'H' && c != u'm' && c != u's' && c != u't') {
      out += c;
      ++p;
      continue;
    }
    size_t run = 0;
    while (p[run] == c) ++run;
    p += run;
    const bool two = run >= 2;
    const bool dropped = (c == u's' && (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS))) ||
                         (c == u'm' && (flags & TIME_NOMINUTESORSECONDS)) ||
                         (c == u't' && ((flags & TIME_NOTIMEMARKER) || force24));
    if (dropped) {
      // Cuts back to the end of the last kept element. At 14:05:09 with TIME_NOSECONDS, out is
      // "14:05:" when the s run is reached and kept is 5, which leaves "14:05".
      out.resize(kept);
      continue;
    }
    switch (c) {
      case u'h': {
        // On the 12-hour clock both 0 and 12 show as 12, and 15 shows as 3.
        const unsigned h = force24 ? t.wHour : (t.wHour % 12 == 0 ? 12u : t.wHour % 12u);
        Number(out, h, two);
        break;
      }
      case u'H': Number(out, t.wHour, two); break;
      case u'm': Number(out, t.wMinute, two); break;
      case u's': Number(out, t.wSecond, two); break;
      default: {
        const char16_t* marker = t.wHour < 12 ? u"AM" : u"PM";
        out += marker[0];
        if (two) out += marker[1];
        break;
      }
    }
    // Moves only after an element is written, so literal text that follows stays removable until
    // the next kept element.
    kept = out.size();
  }
  return out;
}

}  // namespace

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int size) {
  if (size < 0 || (size > 0 && !buffer)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SYSTEMTIME t{};
  if (time) {
    t = *time;
  } else {
    GetLocalTime(&t);
  }
  // Only the time fields are checked; the date fields play no part in the result.
  if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string text = Expand(format ? format : kPhoneFormat, flags, t);
  // The count includes the terminator, so "14:05" needs 6. Size 0 asks for this count and leaves
  // the buffer alone, as does a size that is too small.
  const int needed = static_cast<int>(text.size()) + 1;
  if (size == 0) return needed;
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  for (size_t i = 0; i < text.size(); ++i) buffer[i] = text[i];
  buffer[text.size()] = 0;
  return needed;
}
