#pragma once

#include "framework/namespaces.hpp"

namespace Engine {

class Application;

}  // namespace Engine

namespace Server {

class Backend;

}  // namespace Server

namespace Halvery::Vantrel {

/// Downloads the real game data from a back end in this process, as start-up does, and readies what reads it; nobody
/// is logged in. For programs that need the game's records without its start-up. Throws when the data cannot be had.
void DownloadGameData(Application& application, Server::Backend& backend);

}  // namespace Halvery::Vantrel
