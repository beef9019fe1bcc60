/*
 * Ties a component's life to its handle and forwards its delayed calls and routines to the world
 * of its object. Those forwards go through `object_`, so they need an attached component.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace tc {

Component::Component() : handle_(HandleTable::Allocate()) {}

// Releasing the handle changes its slot's generation, so every Ref to this component reads empty
// from here on.
Component::~Component() { HandleTable::Release(handle_); }

World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before attachment only the flag is kept, as there is no world to tell.
  if (object_) object_->world().RefreshLiveState(this);
}

// The last argument is the period; 0 stands for a call that does not repeat.
void Component::Schedule(std::string_view method, float seconds) { world().ScheduleCall(this, method, seconds, 0); }

void Component::ScheduleRepeating(std::string_view method, float first, float period) {
  world().ScheduleCall(this, method, first, period);
}

void Component::CancelScheduled() { world().CancelCalls(this, {}, true); }
void Component::CancelScheduled(std::string_view method) { world().CancelCalls(this, method, false); }
bool Component::IsScheduled(std::string_view method) const { return world().HasCall(this, method); }

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle h) { world().StopRoutine(h); }
void Component::StopAllRoutines() { world().StopRoutinesOf(this); }

}  // namespace tc
