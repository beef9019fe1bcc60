#pragma once
// A tab strip that shows one panel of a screen at a time.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tc {

class Image;
class SceneObject;

/// Tabs, their underlines and their panels pair by index; the chosen tab is tinted
/// `activeColor` with its line and panel shown, the others `inactiveColor` and hidden.
class TabSwitcher : public Component {
  TC_COMPONENT(TabSwitcher, Component)
  std::vector<Ref<Image>> tabs;
  std::vector<Ref<Image>> tabLines;
  std::vector<Ref<SceneObject>> panels;
  Color activeColor = Color::White();
  Color inactiveColor{0.55f, 0.55f, 0.6f, 1};
  /// The tab shown when the screen opens; -1 leaves the screen as the data set it.
  int startTab = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("tabs", &TabSwitcher::tabs);
    d.Field("tabLines", &TabSwitcher::tabLines);
    d.Field("panels", &TabSwitcher::panels);
    d.Field("activeColor", &TabSwitcher::activeColor);
    d.Field("inactiveColor", &TabSwitcher::inactiveColor);
    d.Field("startTab", &TabSwitcher::startTab);
    d.Method("SwitchTab", &TabSwitcher::SwitchTab);
  }

  void FirstFrame() override;
  /// Shows tab number `tab`; a number outside the strip leaves every tab hidden.
  void SwitchTab(int tab);
  /// The tab last switched to, or -1.
  int currentTab() const { return current_; }

 private:
  int current_ = -1;
};

}  // namespace tc

// A described reference needs its full type wherever the description is built.
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
