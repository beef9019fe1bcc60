#pragma once
// The program's modes: windowed play, headless runs, screenshots and content checks.
#include <functional>
#include <string>

#include "app/options.h"
#include "engine/core/reflect.h"

namespace tc {

class World;

/// Runs the mode the options ask for; returns the process exit code.
int RunApp(const Options& options);

/// Points the loaders at the content folder and loads project settings and asset providers.
void SetUpContent(const std::string& contentDir);

/// Reads "ObjectPath:Component.field[.sub|[i]]" from the world; false with `error` set when
/// the object, component or field does not exist.
bool ReadProbe(World& world, const std::string& path, Json& value, std::string& error);

/// Runs a headless simulation and returns its summary; false with `error` on bad arguments.
/// `atEnd` sees the world after the last frame, before it is torn down (screenshots).
bool RunHeadless(const Options& options, Json& summary, std::string& error,
                 const std::function<void(World&)>& atEnd = {});

/// Makes a world ready for a scene: scene loader, input commands, run options.
void PrepareWorld(World& world, const Options& options);

/// Puts the player's settings in force: bindings, volumes.
void ApplySettings(World& world);

class GameWindow;
/// Called after every frame of a window run (tests drive the window with SDL events from here);
/// false closes the window.
using WindowFrameHook = std::function<bool(World&, GameWindow&)>;

/// Plays in a window until the player quits; the exit code.
int RunWindowed(const Options& options, const WindowFrameHook& afterFrame = {});

}  // namespace tc
