#pragma once
// A component that writes every callback it hears into a shared journal, for ordering tests.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace tc::test {

/// Journal lines look like "A.Created"; `label` names the recorder.
class Recorder : public Component {
  TC_COMPONENT(Recorder, Component)
  std::string label = "R";
  int frames = 0;
  int steps = 0;
  int pings = 0;

  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  template <class D>
  static void Describe(D& d) {
    d.Field("label", &Recorder::label);
    d.Field("frames", &Recorder::frames);
    d.Field("steps", &Recorder::steps);
    d.Field("pings", &Recorder::pings);
    d.Method("Ping", &Recorder::Ping);
  }

  void Created() override { Note("Created"); }
  void FirstFrame() override { Note("FirstFrame"); }
  void Frame() override {
    ++frames;
    Note("Frame");
  }
  void PhysicsStep() override {
    ++steps;
    Note("PhysicsStep");
  }
  void Enabled() override { Note("Enabled"); }
  void Disabled() override { Note("Disabled"); }
  void Destroyed() override { Note("Destroyed"); }
  void Ping() {
    ++pings;
    Note("Ping");
  }
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

}  // namespace tc::test
