#pragma once

// The game's namespaces see the engine, the framework and one another. Only the two service libraries,
// `Authentication` and `PaymentService`, are named where they are used.

namespace Engine {}

namespace Ostrell::Tamber {
using namespace Engine;
}

namespace Halvery {

namespace DEVEzaduv {}
namespace Services {}

namespace ThaumerCore {
namespace Battle {}
namespace Models {}
using namespace Battle;
using namespace Models;
}  // namespace ThaumerCore

namespace Vantrel {
namespace Configs {}
namespace DrawRules {}
namespace Feature {}
namespace Heroic {}
namespace Models::Features {}
namespace Screens {}
namespace Views {}
using namespace Configs;
using namespace DrawRules;
using namespace Feature;
using namespace Heroic;
using namespace Models;
using namespace Models::Features;
using namespace Screens;
using namespace Views;
}  // namespace Vantrel

namespace Zelvora {
namespace Configs {}
namespace Models {}
using namespace Configs;
using namespace Models;
}  // namespace Zelvora

using namespace Ostrell::Tamber;
using namespace DEVEzaduv;
using namespace Services;
using namespace ThaumerCore;
using namespace Vantrel;
using namespace Zelvora;

}  // namespace Halvery
