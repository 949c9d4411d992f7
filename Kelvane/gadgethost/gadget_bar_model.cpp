// The bar's layout and its reactions to keys and ticks, kept apart from the windows so that
// the browsing rules can be followed step by step.
#include "gadgethost/gadgets.h"

void LayOutGadgetBar(GadgetBar* bar, int screenW, int stripTop, int stripH) {
  bar->barRect = {screenW / 3, stripTop, screenW, stripTop + stripH};
  bar->client = {0, 0, screenW - screenW / 3, stripH};
  int inner = bar->client.right - 16;  // 8 pixels at each end for the scroll arrows
  bar->cells = stripH > 0 ? inner / stripH : 0;
  if (bar->cells < 1) bar->cells = 1;  // a strip too narrow for one cell still shows one
  bar->cellW = inner > 0 ? inner / bar->cells : 0;
}

static void StepRight(GadgetBar* bar) {
  const int n = bar->cells, count = bar->set.count;
  ++bar->selection;
  if (bar->selection <= n - 1 && bar->first + bar->selection < count) return;
  if (count > n) {
    ++bar->first;
    bar->selection = n - 1;
    if (bar->first + bar->selection >= count) bar->first = bar->selection = 0;  // wrap to the start
  } else {
    bar->first = bar->selection = 0;
  }
}

static void StepLeft(GadgetBar* bar) {
  const int n = bar->cells, count = bar->set.count;
  if (--bar->selection >= 0) return;
  --bar->first;
  bar->selection = 0;
  if (bar->first >= 0) return;
  if (count > n) {  // wrap to the end
    bar->selection = n - 1;
    bar->first = count - n;
  } else {
    bar->first = 0;
    bar->selection = count > 0 ? count - 1 : 0;
  }
}

static void PageForward(GadgetBar* bar) {
  const int n = bar->cells, count = bar->set.count;
  if (n >= count) {
    bar->selection = count > 0 ? count - 1 : 0;
    return;
  }
  bar->selection = n - 1;
  bar->first += n - 1;
  if (bar->first > count - n) bar->first = count - n;
}

int GadgetBarKey(GadgetBar* bar, WPARAM key) {
  const int n = bar->cells;
  const int lastDigit = '1' + (n < 9 ? n : 9) - 1;
  if ((key >= '1' && static_cast<int>(key) <= lastDigit) || key == VK_RETURN) {
    int k = key == VK_RETURN ? bar->selection : static_cast<int>(key) - '1';
    if (bar->first + k >= bar->set.count) return BAR_KEY_MOVED;  // no gadget there: only activity
    bar->selection = k;
    return BAR_KEY_ACTIVATE;
  }
  switch (key) {
    case VK_RIGHT: StepRight(bar); return BAR_KEY_MOVED;
    case VK_LEFT: StepLeft(bar); return BAR_KEY_MOVED;
    case VK_TSOFT1:
    case VK_TSTAR:  // page back
      bar->selection = 0;
      bar->first -= n - 1;
      if (bar->first < 0) bar->first = 0;
      return BAR_KEY_MOVED;
    case VK_TSOFT2:
    case VK_TPOUND: PageForward(bar); return BAR_KEY_MOVED;
    default: return BAR_KEY_CLOSE;
  }
}

int GadgetBarTick(GadgetBar* bar, DWORD now, DWORD autohide) {
  if (autohide && now - bar->lastActivity > autohide * 1000) return BAR_TICK_CLOSE;
  // Signed differences: the title is due one second after opening, in the future at first.
  if (bar->titleDue) {
    if (static_cast<LONG>(now - bar->titleDue) <= 600) return BAR_TICK_NOTHING;
    bar->titleDue = 0;
    if (bar->first + bar->selection >= bar->set.count) return BAR_TICK_NOTHING;
    bar->titleShown = now ? now : 1;
    return BAR_TICK_SHOW_TITLE;
  }
  if (bar->titleShown && static_cast<LONG>(now - bar->titleShown) > 2000) {
    bar->titleShown = 0;
    return BAR_TICK_HIDE_TITLE;
  }
  return BAR_TICK_NOTHING;
}
