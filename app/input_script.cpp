/*
 * Reads a JSON list of timed input events, refuses the list if an event is malformed, and replays
 * it frame by frame. LoadJson checks, copies and sorts the events; Apply then moves the next_
 * cursor along them and hands those that are due to Fire. Fire carries out "press" and "call"
 * events against the world itself and passes the other kinds to one process-wide handler, which
 * has to be set before such events come due. A press that finds no usable button is kept in
 * failure_, while a call that cannot be resolved is logged and the script goes on.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/serialize.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace tc {
namespace {
// The static is built on the first call, so Set works however early in start-up it runs. There is
// one slot for all worlds: a second Set replaces the first handler.
InputHooks::Handler& HookSlot() {
  static InputHooks::Handler handler;
  return handler;
}
}  // namespace

void InputHooks::Set(Handler handler) { HookSlot() = std::move(handler); }

void InputHooks::Fire(World& world, const std::string& kind, const Json& event) {
  // An empty std::function tests false, and calling it would throw, so without a handler the event
  // is dropped with a warning keyed by its kind.
  if (HookSlot()) HookSlot()(world, kind, event);
  else Log::WarningOnce("input-hook:" + kind, "no input service takes scripted '" + kind + "' events");
}

bool InputScript::Load(const std::string& path, std::string& error) {
  LoadContext ctx(path);
  auto json = Content::ReadJson(path, ctx);
  if (!json) {
    // The error list may be empty even though the read failed; front() on an empty list would be
    // undefined.
    error = ctx.errors().empty() ? path + ": cannot read" : ctx.errors().front();
    return false;
  }
  return LoadJson(*json, path, error);
}

namespace {

bool IsPoint(const Json& j) {
  return j.is_array() && j.size() == 2 && JsonNumberFits<float>(j[0]) && JsonNumberFits<float>(j[1]);
}

// Every key an event may carry, with what its value must be. A new kind of event adds its keys
// here (and its name to kEventKinds); anything else in an event is a mistake worth a message.
struct EventKey {
  const char* name;
  // A plain function pointer: the lambdas below capture nothing, so they convert to it and the
  // table can be constexpr.
  bool (*valid)(const Json&);
  const char* expected;
};
// Each check tests the type before it reads the value, so get runs only on something it can
// convert. "arg" and "comment" accept anything, hence their empty texts are never printed; "arg"
// is matched against the method's own argument type later, in Fire.
constexpr EventKey kEventKeys[] = {
    {"at", [](const Json& j) { return JsonNumberFits<double>(j) && j.get<double>() >= 0; }, "seconds from the start"},
    {"frame", [](const Json& j) { return JsonIntegerFits<long>(j) && j.get<long>() >= 0; },
     "a frame number from 0"},
    {"call", [](const Json& j) { return j.is_string(); }, "\"ObjectPath:Component.Method\""},
    {"arg", [](const Json&) { return true; }, ""},
    {"key", [](const Json& j) { return j.is_string(); }, "a key name"},
    {"down", [](const Json& j) { return j.is_boolean(); }, "true or false"},
    {"tap", IsPoint, "a position [x, y]"},
    {"pointer",
     [](const Json& j) { return j.is_string() && (j == "down" || j == "move" || j == "up"); },
     "\"down\", \"move\" or \"up\""},
    {"pos", IsPoint, "a position [x, y]"},
    {"id", [](const Json& j) { return JsonIntegerFits<int>(j) && j.get<int>() >= 0; }, "a pointer number from 0"},
    {"press", [](const Json& j) { return j.is_string(); }, "the object path of a button (\"/Canvas/Menu/Play\")"},
    {"pad", [](const Json& j) { return JsonIntegerFits<int>(j) && j.get<int>() >= 0; }, "a gamepad number from 0"},
    {"button",
     [](const Json& j) {
       const auto& names = Input::PadButtonNames();
       return j.is_string() && std::find(names.begin(), names.end(), j.get<std::string>()) != names.end();
     },
     "a gamepad button name"},
    {"axis",
     [](const Json& j) {
       const auto& names = Input::PadAxisNames();
       return j.is_string() && std::find(names.begin(), names.end(), j.get<std::string>()) != names.end();
     },
     "a gamepad axis name"},
    {"value", [](const Json& j) { return JsonNumberFits<float>(j) && std::fabs(j.get<double>()) <= 1; }, "a stick travel from -1 to 1"},
    {"removed", [](const Json& j) { return j == true; }, "true"},
    {"releaseAll", [](const Json& j) { return j == true; }, "true"},
    {"focus", [](const Json& j) { return j.is_boolean(); }, "true or false"},
    {"comment", [](const Json&) { return true; }, ""},
};
// "pad" events carry a "button" with "down", an "axis" with "value", or "removed"; "focus" is the
// window gaining or losing focus, "releaseAll" what losing it releases (replays of windowed play).
constexpr const char* kEventKinds[] = {"call", "key", "pointer", "tap", "press", "pad", "releaseAll", "focus"};

// Null means an unknown key. Otherwise the pointer leads into the static table and stays valid for
// the whole run.
const EventKey* FindEventKey(std::string_view name) {
  for (const EventKey& k : kEventKeys)
    if (name == k.name) return &k;
  return nullptr;
}

}  // namespace

bool InputScript::LoadJson(const Json& j, const std::string& source, std::string& error, const std::string& pointer) {
  source_ = source;
  events_.clear();
  next_ = 0;
  const Json* list = &j;
  // Prefix of the messages. With source "a.json" and an empty pointer, event 2 of a bare list is
  // reported at "a.json: /2", and of a list under "events" at "a.json: /events/2".
  std::string base = source + ": " + pointer;
  if (j.is_object() && j.contains("events")) {
    list = &j["events"];
    base += "/events";
  }
  if (!list->is_array()) {
    error = base + (base.ends_with(": ") ? "/" : "") + ": expected a list of events";
    return false;
  }
  // Problems are gathered instead of returned one at a time, so a single load reports the mistakes
  // of the whole list.
  std::vector<std::string> problems;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    std::string where = base + "/" + std::to_string(i);
    if (!e.is_object()) {
      problems.push_back(where + ": expected an event object");
      continue;
    }
    bool good = true;
    for (auto& [key, value] : e.items()) {
      const EventKey* k = FindEventKey(key);
      if (!k) {
        problems.push_back(where + "/" + key + ": unknown event key '" + key + "'");
        good = false;
      } else if (!k->valid(value)) {
        problems.push_back(where + "/" + key + ": expected " + k->expected + ", got " + value.dump());
        good = false;
      }
    }
    // The steps below call get without testing types again, so an event with a bad key or value
    // must not reach them.
    if (!good) continue;
    if (e.contains("at") && e.contains("frame")) {
      problems.push_back(where + ": an event has \"at\" or \"frame\", not both");
      continue;
    }
    // An event with neither "at" nor "frame" keeps the defaults, time 0 and frame -1, and so is
    // due at the start of the run.
    Event ev;
    if (e.contains("at")) ev.at = e["at"].get<double>();
    else if (e.contains("frame")) ev.frame = e["frame"].get<long>();
    // Counts the kinds present: {"key", "tap"} gives 2 and {"down"} alone gives 0, and both are
    // refused. ev.kind holds the last match, which is the right one only when the count is 1.
    int kinds = 0;
    for (const char* k : kEventKinds)
      if (e.contains(k)) {
        ev.kind = k;
        ++kinds;
      }
    if (kinds != 1) {
      problems.push_back(where + ": an event has exactly one of \"call\", \"key\", \"pointer\", \"tap\", \"press\", "
                         "\"pad\", \"releaseAll\" or \"focus\"");
      continue;
    }
    // The three bools add up to a count, so a pad event with both "button" and "axis" gives 2 and
    // is refused.
    if (ev.kind == "pad" && e.contains("button") + e.contains("axis") + e.contains("removed") != 1) {
      problems.push_back(where + ": a pad event has one of \"button\", \"axis\" or \"removed\"");
      continue;
    }
    if (ev.kind == "key" && !Input::IsKeyName(e["key"].get<std::string>())) {
      problems.push_back(where + "/key: unknown key " + e["key"].dump());
      continue;
    }
    ev.data = e;
    events_.push_back(std::move(ev));
  }
  if (!problems.empty()) {
    error.clear();
    for (auto& p : problems) error += p + "\n";
    return false;
  }
  // Frame-numbered events sort as if at their frame's time so the order stays stable.
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
    // Frame 90 sorts at 90 / 60 = 1.5 s, between events at 1.2 s and 1.6 s. This order is also the
    // firing order, since Apply stops at the first event not yet due.
    double ta = a.frame >= 0 ? static_cast<double>(a.frame) / 60.0 : a.at;
    double tb = b.frame >= 0 ? static_cast<double>(b.frame) / 60.0 : b.at;
    return ta < tb;
  });
  return true;
}

void InputScript::Apply(World& world, double realSeconds, long frame) {
  while (next_ < events_.size()) {
    const Event& e = events_[next_];
    // The small allowance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0 and must still fire an event at 1.0.
    bool due = e.frame >= 0 ? frame >= e.frame : realSeconds + 1e-9 >= e.at;
    if (!due) break;
    // Set before Fire, which stamps the recorded event with it. Fire works on a reference into
    // events_, so nothing it sets off may load this script again.
    frame_ = frame;
    Fire(world, e);
    ++next_;
  }
}

void InputScript::Press(World& world, const std::string& path) {
  SceneObject* o = world.FindPath(path);
  Button* button = o ? o->GetComponent<Button>() : nullptr;
  UiSystem& ui = world.System<UiSystem>();
  Vec2 centre;
  // Pressed as a player would: a tap at the middle of the button, which must be there to take it.
  if (!button || !ui.Reachable(*button) || !ui.ScreenCenterOf(*o, centre)) {
    // Only the first failure is kept, since later ones may merely follow from it.
    if (failure_.empty())
      failure_ = source_ + ": no enabled button at '" + path + "' to press" +
                 (o ? (button ? " (it is hidden, disabled or covered)" : " (the object has no Button)") : "");
    return;
  }
  Input& input = world.System<Input>();
  // Down and up go in together at the same point, so the press is complete within this call and
  // needs no later event to release it.
  input.PointerDown(Input::kMousePointer, centre);
  input.PointerUp(Input::kMousePointer, centre);
}

void InputScript::Fire(World& world, const Event& e) {
  if (onFire) {
    // What was fired, at the frame it fired: the same run again needs no times.
    Json recorded = e.data;
    recorded.erase("at");
    recorded["frame"] = frame_;
    // Heard before the event acts, so a call that then fails to resolve is recorded as well.
    onFire(recorded);
  }
  if (e.kind == "press") {
    Press(world, e.data["press"].get<std::string>());
    return;
  }
  if (e.kind == "call") {
    std::string text = e.data["call"].get<std::string>();
    auto colon = text.find(':');
    // The search for the dot starts at the colon, so object paths may contain dots:
    // "/Props/Box.01:Door.Open" splits into "/Props/Box.01", "Door" and "Open".
    auto dot = text.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos) {
      Log::Error("{}: a call is \"ObjectPath:Component.Method\", not '{}'", source_, text);
      return;
    }
    std::string objPath = text.substr(0, colon), typeName = text.substr(colon + 1, dot - colon - 1),
                method = text.substr(dot + 1);
    SceneObject* o = world.FindPath(objPath);
    if (!o) {
      Log::Error("{}: no object '{}' for call '{}'", source_, objPath, text);
      return;
    }
    Component* c = FindComponentOn(o, typeName, [](Component*) { return true; });
    if (!c) {
      Log::Error("{}: no {} on {} for call '{}'", source_, typeName, objPath, text);
      return;
    }
    const MethodInfo* m = c->Type().FindMethod(method);
    if (!m) {
      Log::Error("{}: {} has no method '{}'", source_, typeName, method);
      return;
    }
    MethodArg arg;
    std::string err;
    // A call without "arg" passes a null value, and the conversion decides whether the method's
    // argument type accepts that.
    if (!ArgFromJson(e.data.contains("arg") ? e.data["arg"] : Json(), m->arg, arg, &err)) {
      Log::Error("{}: call '{}': {}", source_, text, err);
      return;
    }
    m->invoke(c, arg);
    return;
  }
  InputHooks::Fire(world, e.kind, e.data);
}

}  // namespace tc
