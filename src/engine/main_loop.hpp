#pragma once

namespace Engine {

class Application;
class Window;

/// Runs frames in the window, at most 60 a second, until the player or the game asks to quit. While the window is
/// minimised the application is paused and nothing is drawn.
void RunMainLoop(Application& application, Window& window);

}  // namespace Engine
