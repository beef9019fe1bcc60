/*
 * Switches a tab strip by first clearing every tab, line and panel, then lighting the chosen index
 * in each list.
 */
#include "game/shop/tab_switcher.h"

namespace tc {

TC_REGISTER_COMPONENT(TabSwitcher);

void TabSwitcher::FirstFrame() {
  if (startTab >= 0) SwitchTab(startTab);
}

void TabSwitcher::SwitchTab(int tab) {
  for (const Ref<Image>& t : tabs)
    if (Image* i = t.Get()) i->SetColor(inactiveColor);
  for (const Ref<Image>& l : tabLines)
    if (Image* i = l.Get()) i->object().SetActive(false);
  for (const Ref<SceneObject>& p : panels)
    if (SceneObject* o = p.Get()) o->SetActive(false);
  current_ = -1;
  if (tab < 0) return;
  // Each list is bounds-checked by itself: with 3 tabs and 2 lines, tab 2 is tinted and simply
  // gets no line.
  const auto at = static_cast<size_t>(tab);
  if (at < tabs.size())
    if (Image* i = tabs[at].Get()) i->SetColor(activeColor);
  if (at < tabLines.size())
    if (Image* i = tabLines[at].Get()) i->object().SetActive(true);
  if (at < panels.size())
    if (SceneObject* o = panels[at].Get()) o->SetActive(true);
  current_ = tab;
}

}  // namespace tc
